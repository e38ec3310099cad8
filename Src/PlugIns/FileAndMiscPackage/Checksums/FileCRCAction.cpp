/*
 * Supplies the CRC32 algorithm, wording and equality test to the shared checksum steps, and
 * publishes the inherited comparison fields under CRC names.
 */
#include "Platform/Files/FileInfo.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/FileAndMiscPackage/Checksums/ChecksumAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZFileCRCAction final : public TChecksumAction {
  CZ_CLASS(TCZFileCRCAction, TChecksumAction)
 public:
  // Applied inside Calculate, so it changes the logged text, the stored variable and both sides of
  // a file comparison. A comparison value must be written in the chosen notation too.
  bool UseDecimal{false};

 protected:
  TWording Wording() const override {
    return {u"CRC32", u"CRC", u"CRC matches: ", {u"Error getting crc32 : ", u"Error getting crc32 for file 2 : "}};
  }
  bool AreEqual(StringView left, StringView right) const override { return left == right; }

  String Calculate(StringView fileName) override {
    const String crc = Os::TFileInfo::GetFileCRC(fileName);
    // A CRC32 can reach 4294967295, which is more than a signed 32-bit integer holds, hence the
    // 64-bit conversion.
    return UseDecimal ? IntToStr(StrToInt64(crc)) : crc;
  }
};

void TCZFileCRCAction::Describe(TClassBuilder<TCZFileCRCAction>& self) {
  using T = TCZFileCRCAction;
  self.StoredAs(u"action.file.crc")
      .Action({.Name = u"Calculate File CRC32", .HelpTopic = 3290, .QuickHelp = u"Plugins\\FileCRC.html"});
  DescribeTexts(self, u"File CRC32");
  self.Property(u"FailIfDiffToCRC", &T::FailIfDiffToValue)
      .Caption(u"Fail if Different to CRC")
      .Help(u"Fail if the file's CRC is not the comparison CRC");
  self.Property(u"CompareToCRC", &T::CompareToValue)
      .Caption(u"Comparison CRC")
      .Help(u"The CRC that the file should have");
  CZ_PROPERTY(self, UseDecimal)
      .Caption(u"Use Decimal")
      .Help(
          u"CRCs can be presented as in hexadecimal or decimal - checking this option will use the decimal format, "
          u"otherwise hexadecimal will be used");
}

}  // namespace

// The class is local to this file, so other code reaches it through this function.
const TClassInfo& FileCRCAction() { return TCZFileCRCAction::Class(); }

}  // namespace Norvik::FilePackage
