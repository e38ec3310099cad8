/*
 * Reads version fields from a file and stores each in the variable paired with it in
 * `VerInfoList`. `Execute` checks the variables and the file first, then `ReadValues` collects one
 * value per line, and the variables are set only once that has succeeded. `FieldValue` decides
 * whether a field comes from the loaded version record or from a lookup by name. The two ignore
 * flags decide whether missing data is a warning or a failure.
 */
#include "Core/Actions/ActionInterfaces.h"
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Platform/RegEx/RegEx.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariableNames.h"

namespace Norvik::FilePackage {
namespace {

class TCZExtractFileVerInfoAction final : public TCZAction, public IActionRenameVariableReferences {
  CZ_CLASS(TCZExtractFileVerInfoAction, TCZAction)
 public:
  String FileName;
  /// "field=variable" lines.
  TStringList VerInfoList;
  // When set, a missing field is a warning and its variable is set to empty text. Otherwise one
  // missing field fails the action.
  bool IgnoreIfNotFound{true};
  // Concerns the version block as a whole. When set, a file without one leaves all the listed
  // variables empty and the action goes on.
  bool IgnoreVerBlockMissing{false};

  String GetFormattedDescription() const override { return GetActionName() + u" [" + FileName + u"]"; }
  // Only the variable side of each line is renamed; the field name before the "=" is written back
  // as it was.
  void RenameVariableReference(const TStringList& renamings) override {
    for (int i = 0; i < VerInfoList.Count(); ++i)
      VerInfoList.Put(i, VerInfoList.NameAt(i) + u"=" + Renamed(VerInfoList.ValueAt(i), renamings));
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileName, u"File Name", u"Filename has not been set");
  }
  bool Execute() override;

 private:
  /// One for each line of the list. Nothing when the action is to fail.
  std::optional<std::vector<String>> ReadValues(StringView path);
};

void TCZExtractFileVerInfoAction::Describe(TClassBuilder<TCZExtractFileVerInfoAction>& self) {
  self.StoredAs(u"action.file.getversion")
      .Action({.Name = u"Extract Version Info", .HelpTopic = 3280, .QuickHelp = u"Plugins\\ExtractFileVersion.html"});
  CZ_PROPERTY(self, FileName).Caption(u"Filename").Help(u"The name of the file to query for version information");
  CZ_PROPERTY(self, VerInfoList)
      .Caption(u"Version Info List")
      .Help(u"Name=Value pairs of the information to retrieve and the variable to set");
  CZ_PROPERTY(self, IgnoreIfNotFound)
      .Caption(u"Ignore If Not Found")
      .Help(u"Set to true to ignore any version information names that aren't found in the file.");
  CZ_PROPERTY(self, IgnoreVerBlockMissing);
}

/// The fields that are not simply the entry of their name in the string table.
constexpr std::pair<StringView, String TVersionRec::*> SpecialFields[] = {
    {u"(?i)file\\s*version", &TVersionRec::FileVersion},
    {u"(?i)product\\s*version", &TVersionRec::ProductVersion},
    {u"^Signature$", &TVersionRec::Signature},
};

// The first matching pattern wins. The two version patterns ignore case and spacing and are not
// anchored, so "FileVersion", "file version" and a longer name containing either all give
// `FileVersion`.
String FieldValue(const TVersionRec& version, StringView path, StringView field) {
  for (const auto& [pattern, member] : SpecialFields) {
    if (RegEx::IsMatch(field, pattern)) return version.*member;
  }
  return TVersionInfo::GetCustomValue(path, field);
}

std::optional<std::vector<String>> TCZExtractFileVerInfoAction::ReadValues(StringView path) {
  // Starts with an empty text for each line, which is also the result when a missing block is
  // ignored.
  std::vector<String> values(VerInfoList.Count());
  const TVersionRec version = TVersionInfo::GetVersion(path, this, IgnoreVerBlockMissing ? Warning : Error);
  if (!version.Loaded) return IgnoreVerBlockMissing ? std::optional(values) : std::nullopt;
  for (int i = 0; i < VerInfoList.Count(); ++i) {
    const String field = VerInfoList.NameAt(i);
    values[i] = FieldValue(version, path, field);
    if (values[i].empty()) {
      SendMessage(u"Version Information " + field + u" not found", IgnoreIfNotFound ? Warning : Error);
    } else {
      SendMessage(field + u" is " + values[i]);
    }
  }
  // Checked after the loop, so each missing field has had its own message before the action fails.
  if (!IgnoreIfNotFound && std::ranges::any_of(values, &String::empty)) return {};
  return values;
}

bool TCZExtractFileVerInfoAction::Execute() {
  const std::optional<String> path = TryExpandExpression(u"Filename", FileName);
  if (!path) return false;
  // All targets are checked before the file is read, so an undefined variable cannot leave the
  // list half assigned.
  for (int i = 0; i < VerInfoList.Count(); ++i) {
    if (!IsVariableDefined(VerInfoList.ValueAt(i)))
      return Fail(u"Variable : " + VerInfoList.ValueAt(i) + u" - is not defined");
  }
  if (!Os::FileExists(*path)) return Fail(u"File " + *path + u" does not exist");
  if (VerInfoList.IsEmpty()) return Fail(u"No version info fields configured");
  SendMessage(u"Getting file version information for " + *path);
  const std::optional<std::vector<String>> values = ReadValues(*path);
  if (!values) return Fail(u"Getting file version information failed");
  // Values and lines share their index. If two lines name the same variable, the later one stays.
  for (int i = 0; i < VerInfoList.Count(); ++i) SetVariableToText(VerInfoList.ValueAt(i), (*values)[i]);
  SendMessage(u"Version information successfully retrieved", Success);
  return true;
}

}  // namespace

const TClassInfo& ExtractFileVerInfoAction() { return TCZExtractFileVerInfoAction::Class(); }

}  // namespace Norvik::FilePackage
