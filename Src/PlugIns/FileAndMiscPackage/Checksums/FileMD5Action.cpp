/*
 * Supplies MD5 to the shared checksum steps, with HashFile doing the work, and adds a last catch
 * around the whole run.
 */
#include "PlugIns/FileAndMiscPackage/Checksums/ChecksumAction.h"
#include "PlugIns/FileAndMiscPackage/Checksums/FileMD5.h"

namespace Norvik::FilePackage {
namespace {

class TCZFileMD5Action final : public TChecksumAction {
  CZ_CLASS(TCZFileMD5Action, TChecksumAction)
 protected:
  // CannotRead is left out, so both prefixes are empty and the log shows the text of the exception
  // alone.
  TWording Wording() const override { return {u"MD5", u"MD5", u"MD5 matches "}; }
  // Ignores case, so a digest given in lower case matches the upper-case digits from HashFile.
  bool AreEqual(StringView left, StringView right) const override { return SameText(left, right); }
  /// A failure of the run itself, such as a variable that cannot hold the digest, fails it with the reason.
  bool Execute() override {
    try {
      // Hashing errors are already handled in ChecksumOf. What arrives here comes from other
      // steps, or is not an `Exception`.
      return Inherited::Execute();
    } catch (const std::exception& error) {
      return Fail({u"Couldn't compute MD5:", ExceptionMessage(error)});
    }
  }

  String Calculate(StringView fileName) override { return HashFile(fileName); }
};

void TCZFileMD5Action::Describe(TClassBuilder<TCZFileMD5Action>& self) {
  using T = TCZFileMD5Action;
  self.StoredAs(u"action.file.md5")
      .Action({.Name = u"Calculate File MD5", .HelpTopic = 3300, .QuickHelp = u"Plugins\\FileMD5.html"});
  DescribeTexts(self, u"File MD5");
  self.Property(u"FailIfDiffToMD5", &T::FailIfDiffToValue)
      .Caption(u"Fail if Different to MD5")
      .Help(u"Fail if the file's MD5 is not the comparison MD5");
  self.Property(u"CompareToMD5", &T::CompareToValue)
      .Caption(u"Comparison MD5")
      .Help(u"The MD5 that the file should have");
}

}  // namespace

const TClassInfo& FileMD5Action() { return TCZFileMD5Action::Class(); }

}  // namespace Norvik::FilePackage
