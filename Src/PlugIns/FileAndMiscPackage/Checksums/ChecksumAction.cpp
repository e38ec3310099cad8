/*
 * Runs the steps shared by the checksum actions, while the subclass supplies the algorithm, the
 * equality test and the wording. Execute expands the file name, gets the checksum through
 * ChecksumOf, logs and stores it, and then makes the comparisons that are switched on. An empty
 * optional from a helper means that the step failed, and it ends the run with false.
 */
#include "PlugIns/FileAndMiscPackage/Checksums/ChecksumAction.h"

#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

void TChecksumAction::Describe(TClassBuilder<TChecksumAction>& self) {
  CZ_PROPERTY(self, FileName);
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTIES(self, FailIfDiffToFile, CompareToFile);
}

// The subclasses call this from their own Describe, so the shared properties read alike in each
// action.
void TChecksumAction::DescribeTexts(TActionBuilder& self, StringView section) {
  self.Section(section);
  self.About(u"FileName").Caption(u"Filename").Help(u"The file to calculate the checksum of");
  self.About(u"CZVariable").Caption(u"Variable").Help(u"The variable that receives the checksum");
  self.About(u"FailIfDiffToFile")
      .Caption(u"Fail if Different to File")
      .Help(u"Fail if the comparison file has another checksum");
  self.About(u"CompareToFile").Caption(u"Comparison filename").Help(u"The file to compare with");
}

String TChecksumAction::GetFormattedDescription() const {
  String comparison;
  if (FailIfDiffToFile) comparison += u" and compare to file: " + Os::ExtractFileName(CompareToFile);
  if (FailIfDiffToValue) comparison += Format(u" and compare to %s: %s", Wording().Name, CompareToValue);
  // The full path is shown only without a comparison. With one, "C:\in\a.zip" against
  // "C:\in\b.zip" reads "[a.zip and compare to file: b.zip]".
  return Format(u"%s [%s%s]", GetActionName(), comparison.empty() ? FileName : Os::ExtractFileName(FileName),
                comparison);
}

bool TChecksumAction::Validate(ICZActionValidationError& error) {
  return Require(error, FileName, u"File Name", u"Filename has not been set");
}

bool TChecksumAction::Execute() {
  const std::optional<String> file = TryExpandExpression(u"FileName", FileName);
  const std::optional<String> checksum = file ? ChecksumOf(*file, TWhichFile::First) : std::nullopt;
  if (!checksum) return false;
  SendMessage(Format(u"%s for %s is %s", Wording().Name, *file, *checksum));
  // Stored before the comparisons, so the variable holds the new checksum even when one of them
  // fails the action.
  if (!CZVariable.empty()) SetVariable(CZVariable, *checksum);
  // With both comparisons on, both must match. A mismatch with the file ends the run before the
  // value is looked at.
  if ((FailIfDiffToFile && !MatchesFile(*checksum)) || (FailIfDiffToValue && !MatchesValue(*checksum))) return false;
  SendMessage(u"Success", Success);
  return true;
}

// The second argument only picks the error prefix; both files are otherwise handled alike.
std::optional<String> TChecksumAction::ChecksumOf(StringView fileName, TWhichFile which) {
  if (!Os::FileExists(fileName)) {
    SendMessage(u"File not found: " + fileName, Error);
    return std::nullopt;
  }
  try {
    // Only an `Exception` is turned into a logged error here. Anything of another type passes
    // through to the caller of Execute.
    return Calculate(fileName);
  } catch (const Exception& error) {
    SendMessage(Wording().CannotRead[static_cast<size_t>(which)] + error.Message(), Error);
    return std::nullopt;
  }
}

bool TChecksumAction::MatchesFile(StringView checksum) {
  const StringView name = Wording().ShortName;
  const std::optional<String> file = TryExpandExpression(u"Compare to File", CompareToFile);
  // The other file goes through the same Calculate, so both checksums have the same notation.
  const std::optional<String> other = file ? ChecksumOf(*file, TWhichFile::Second) : std::nullopt;
  if (!other) return false;
  if (!AreEqual(checksum, *other)) return Fail({name + u" don't match", Format(u"File 2 %s: %s", name, *other)});
  SendMessage(name + u" matches file: " + *file, Success);
  return true;
}

bool TChecksumAction::MatchesValue(StringView checksum) {
  const StringView name = Wording().ShortName;
  const std::optional<String> value = TryExpandExpression(u"Compare to " + name, CompareToValue);
  if (!value) return false;
  if (!AreEqual(checksum, *value)) return Fail({name + u" don't match", Format(u"Compare to %s: %s", name, *value)});
  SendMessage(Wording().MatchesValue + CompareToValue, Success);
  return true;
}

}  // namespace Norvik::FilePackage
