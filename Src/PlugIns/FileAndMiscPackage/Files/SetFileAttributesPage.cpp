#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void FileAttributeFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"File Source");
  const TFileSource source(page);
  page.EnabledWhen(page.Check(u"Recurse directories", u"Recurse"), source.IsFileSpec);
  page.EnabledWhen(page.Check(u"Fail if no files are found", u"FailIfFileNotFound"), source.IsFileSpec);
  page.Check(u"Log all affected files", u"LogAllFiles");

  page.Section(u"Attributes");
  const auto row = [&](StringView caption, StringView property) {
    page.Radios(caption, property, {u"Don't touch", u"Set attribute", u"Clear attribute"});
  };
  page.Row([&] {
    row(u"Read Only :", u"ReadOnly");
    row(u"Archive :", u"Archive");
    row(u"Hidden :", u"Hidden");
    row(u"System :", u"SystemFile");
  });
}

}  // namespace Norvik::FilePackage
