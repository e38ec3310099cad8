#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

/// `suffix` ends the names of the two properties for the given value.
void ChecksumFrame(TPageBuilder& page, StringView checksum, StringView suffix) {
  const TBrowseOptions browse{.Filter = u"All Files|*.*"};
  page.Name(u"Details");
  page.File(u"Filename", u"FileName", browse);
  page.Variable(Format(u"Save %s to variable", checksum), u"CZVariable");
  page.Check(Format(u"Fail if %s is different to file", checksum), u"FailIfDiffToFile");
  page.File({}, u"CompareToFile", browse);
  page.Check(Format(u"Fail if %s is different to %s", checksum, checksum), u"FailIfDiffTo" + suffix);
  page.Text({}, u"CompareTo" + suffix);
}

}  // namespace

void FileCRCFrame(TPageBuilder& page) {
  ChecksumFrame(page, u"CRC32", u"CRC");
  page.Radios(u"Number base", u"UseDecimal", {{u"Hexidecimal", false}, {u"Decimal", true}});
}

void FileMD5Frame(TPageBuilder& page) { ChecksumFrame(page, u"MD5", u"MD5"); }

void FileCompareFrame(TPageBuilder& page) {
  page.Name(u"File Compare");
  page.Section(u"Files to compare");
  page.File(u"File A:", u"FileA", AnyFile);
  page.File(u"File B:", u"FileB", AnyFile);
  page.Section(u"Comparison");
  page.Check(u"Compare file dates", u"CompareDate");
  page.Check(u"Compare file sizes", u"CompareSize");
  page.Check(u"Compare file checksums (MD5)", u"CompareMD5");

  struct TBehaviour {
    StringView Caption;
    bool Fail, Inverted;
  };
  static constexpr TBehaviour behaviours[] = {{u"Fail if files are the same", true, false},
                                              {u"Fail if files are different", true, true},
                                              {u"Execute child actions only if files are different", false, false},
                                              {u"Execute child actions only if files are the same", false, true}};
  const TBoundProperty fail = TBoundProperty::Find(page.Subject(), u"Fail").value(),
                       inverted = TBoundProperty::Find(page.Subject(), u"Inverted").value();
  page.Section(u"Behaviour");
  for (Ui::TCheck* previous = nullptr; const TBehaviour& behaviour : behaviours) {
    Ui::TCheck& radio = page.Radio({}, String(behaviour.Caption));
    if (previous) radio.JoinRadios(*previous);
    previous = &radio;
    page.OnRead += [=, &radio] {
      radio.SetChecked(fail.GetValue() == behaviour.Fail && inverted.GetValue() == behaviour.Inverted);
    };
    page.OnWrite += [=, &radio] {
      if (!radio.IsChecked()) return;
      fail.SetValue(behaviour.Fail);
      inverted.SetValue(behaviour.Inverted);
    };
  }
}

}  // namespace Norvik::FilePackage
