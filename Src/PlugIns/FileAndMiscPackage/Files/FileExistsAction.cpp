/*
 * Checks whether a file, a folder, a match for a file spec or a file from a FileSet exists, and
 * turns the answer into success or failure according to the mode. Execute picks one of two
 * searches by UseFileSpec; each logs its outcome through Report and hands back whether something
 * was found. Passes holds the rule that both the log level and the final result depend on.
 */
#include "PlugIns/FileAndMiscPackage/Files/FileExistsAction.h"

#include <algorithm>

#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

using enum TFileExistsMode;

class TFileExistsAction final : public TCZAction {
  CZ_CLASS(TFileExistsAction, TCZAction)
 public:
  String FileOrDirectory;
  String FileSet;
  TFileExistsMode ExistsMode{feFailIfMissing};
  String Variable;
  bool UseFileSpec{true};

  String GetFormattedDescription() const override {
    // The opening bracket comes with the argument and the closing one from the format, giving
    // "Fail If [ C:\a.txt ] Exists" or "Check If Any File in [ Docs ] Exists".
    return Format(u"%s If %s ] Exists", ExistsMode == feFailIfExists ? u"Fail" : u"Check",
                  UseFileSpec ? u"[ " + FileOrDirectory : u"Any File in [ " + FileSet);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return UseFileSpec ? Require(error, FileOrDirectory, u"File Spec", u"A File Spec must be provided")
                       : Require(error, FileSet, u"File Set", u"A File Set must be provided");
  }
  bool Execute() override;

 private:
  // Apart from feIgnore, which passes either way, the finding has to equal what the mode wants:
  // true for feFailIfMissing, false for feFailIfExists. A file found under feFailIfExists compares
  // true with false and fails.
  bool Passes(bool isFound) const { return ExistsMode == feIgnore || isFound == (ExistsMode == feFailIfMissing); }
  /// Logs the outcome, and answers `isFound`.
  bool Report(bool isFound, StringView text);
  bool FindFileSpec();
  bool FindInFileSet();
};

void TFileExistsAction::Describe(TClassBuilder<TFileExistsAction>& self) {
  using T = TFileExistsAction;
  self.StoredAs(u"action.file.exists")
      .Action({.Name = u"If File/Folder Exists",
               .HelpTopic = 551,
               .QuickHelp = u"Plugins\\CheckFileExists.html",
               .Keywords = u"Directory FileSet Check"});
  self.Section(u"Check if File/Dir Exists");
  CZ_PROPERTY(self, FileOrDirectory).Caption(u"File or Directory").Help(u"The File or Directory to check for");
  CZ_PROPERTY(self, FileSet).Caption(u"FileSet").Help(u"The name of your FileSet to check");
  // What older projects store in place of the mode.
  self.Property(
          u"FailIfExists", [](const T& action) { return action.ExistsMode == feFailIfExists; },
          [](T& action, bool fails) { action.ExistsMode = fails ? feFailIfExists : feFailIfMissing; })
      .NotStored()
      .Hidden();
  CZ_PROPERTY(self, ExistsMode)
      .Caption(u"Behaviour if exists/missing.")
      .Help(u"The action can be set to fail if the file/dir exists, the file/dir is missing, or never fail");
  CZ_PROPERTY(self, Variable).NamesVariable().Caption(u"Variable").Help(u"Store the boolean result in a variable");
  CZ_PROPERTY(self, UseFileSpec)
      .Caption(u"Use FileSpec")
      .Help(u"If Use FileSpec is false, then the action uses the FileSet");
}

bool TFileExistsAction::Execute() {
  const bool isFound = UseFileSpec ? FindFileSpec() : FindInFileSet();
  // Stored before the mode is applied, so the variable holds the finding even when the action then
  // fails.
  if (!Variable.empty()) SetVariable(Variable, isFound);
  return Passes(isFound);
}

bool TFileExistsAction::Report(bool isFound, StringView text) {
  // Under feIgnore neither outcome is good or bad, so the line is logged as plain information.
  SendMessage(text, ExistsMode == feIgnore ? Information : Passes(isFound) ? Success : Error);
  return isFound;
}

bool TFileExistsAction::FindFileSpec() {
  const std::optional<String> path = TryExpandExpression(u"FileMask", FileOrDirectory, TIfBlank::Allow);
  if (!path) return Fail(u"Error expanding file mask: " + FileOrDirectory);

  // The path is tried as a folder first, then as an exact file, and only then as a file spec.
  const bool isFolder = Os::DirectoryExists(*path);
  // Whatever is not an existing folder is called a file, including a missing path or one with
  // wildcards.
  const StringView kind = isFolder ? u"directory" : u"file";
  SendMessage(Format(u"Treating [%s] as a %s.", *path, kind));
  if (isFolder || Os::FileExists(*path)) return Report(true, Format(u"Found %s \"%s\"", kind, *path));

  // Without its trailing delimiter, "C:\logs\" becomes "C:\logs", so the search has a last part to
  // match as a name.
  const String spec = Os::ExcludeTrailingPathDelimiter(*path);
  String lastMatch;
  // Answering true keeps the search going, so the last match is the one named in the log. The name
  // also serves as the flag: if it is still empty, nothing matched.
  Os::SearchFileSpec(spec, [&](const Os::TFolderEntry& entry, StringView) {
    lastMatch = entry.Name;
    return true;
  });
  if (lastMatch.empty()) return Report(false, Format(u"No match found for File Spec (%s)", spec));
  return Report(true, Format(u"Found a match (%s) for the File Spec (%s)", lastMatch, spec));
}

bool TFileExistsAction::FindInFileSet() {
  if (FileSet.empty()) return Fail(u"FileSet not specified.");
  const TFileSetHandle fileSet(*this, FileSet);
  if (!fileSet) return Fail(u"Could not find FileSet: " + FileSet);

  const std::vector<String> files = fileSet->GetFileNames();
  // One existing file is enough; the search stops there, and later files of the set are not looked
  // at.
  const auto found = std::ranges::find_if(files, Os::FileExists);
  if (found == files.end()) return Report(false, Format(u"No match found for files from the FileSet (%s)", FileSet));
  SendMessage(u"File Exists : " + *found);
  return Report(true, Format(u"Found files from FileSet (%s)", FileSet));
}

}  // namespace

const TClassInfo& FileExistsAction() { return TFileExistsAction::Class(); }

}  // namespace Norvik::FilePackage
