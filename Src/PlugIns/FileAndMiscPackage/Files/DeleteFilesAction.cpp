/*
 * Deletes the files in one folder that match a file spec, without entering subfolders. Execute
 * expands the spec, DeleteMatches has it judged, opens its folder and lists the matches, and
 * Delete removes one of them through that opened folder. The bool handed upwards says whether an
 * error stopped the run, while FFilesAffected tells how many files went; Execute needs both to
 * decide the result.
 */
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TDeleteFilesAction final : public TCZAction {
  CZ_CLASS(TDeleteFilesAction, TCZAction)
 public:
  String FileSpec;
  bool DeleteReadOnly{false};
  /// Changes nothing, since being hidden never protects a file.
  bool DeleteHidden{false};
  bool FailIfNoFile{true};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), FileSpec); }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileSpec, u"File Spec", u"The file spec has not been set");
  }
  bool Execute() override;

 private:
  bool DeleteMatches(const Os::TWrittenPath& spec);
  bool Delete(const Os::TOpenedFolder& folder, const Os::TFolderEntry& file);
  bool FailToDelete(StringView path, int code) {
    return Fail({u"Error deleting file : " + path, u"Error Reason: " + Os::SysErrorMessage(code)});
  }

  int FFilesAffected{0};
};

void TDeleteFilesAction::Describe(TClassBuilder<TDeleteFilesAction>& self) {
  self.StoredAs(u"action.file.delete")
      .Action({.Name = u"Delete File(s)", .HelpTopic = 550, .QuickHelp = u"Plugins\\DeleteFiles.html"});
  self.Section(u"Delete Files");
  CZ_PROPERTY(self, FileSpec)
      .Writes()
      .Caption(u"File specification")
      .Help(u"Either specify the name/path of a file, or use a file specification that includes wild cards (* or ?)");
  CZ_PROPERTY(self, DeleteReadOnly)
      .Caption(u"Delete read only files")
      .Help(u"Force deletion of files marked as Read Only");
  CZ_PROPERTY(self, DeleteHidden).Caption(u"Delete hidden files").Help(u"Force deletion of files marked as Hidden");
  CZ_PROPERTY(self, FailIfNoFile).Caption(u"Fail if no file").Help(u"Force the action to fail if no files are deleted");
}

bool TDeleteFilesAction::Execute() {
  FFilesAffected = 0;
  Os::TWrittenPath spec;
  try {
    spec = ExpandPath(FileSpec, TTrim::Blanks);
  } catch (const Exception& error) {
    return Fail({u"Unable to delete file: ", u"Error: " + error.Message()});
  }
  // A spec that expands to nothing ends the run without a message, and passes only if FailIfNoFile
  // is off.
  if (spec.Expanded().empty()) return !FailIfNoFile;

  const bool succeeded = DeleteMatches(spec);
  // Tested before `succeeded`, so an error on the very first file is followed by this line as
  // well.
  if (FFilesAffected == 0 && FailIfNoFile) return Fail(u"Failing because 0 files deleted.");
  if (succeeded)
    SendMessage(FFilesAffected == 1 ? u"1 file deleted." : Format(u"%d files deleted.", FFilesAffected), Success);
  return succeeded;
}

bool TDeleteFilesAction::DeleteMatches(const Os::TWrittenPath& spec) {
  const String& expanded = spec.Expanded();
  if (Os::ExtractFilePath(expanded).size() <= 1)
    return Fail({u"Unable to delete files: " + expanded, u"File spec must include a path"});
  SendMessage(u"Deleting files matching filespec: " + expanded);
  const String folder = Os::ExtractFilePath(expanded);
  const String mask = Os::ExtractFileName(expanded);
  std::optional<Os::TOpenedFolder> opened;
  try {
    // Judged before the folder is looked for, so a refusal is reported even if the folder does not
    // exist.
    const Os::TGuardedPath judged = Os::GuardFileSpec(spec, Os::TGuardedOperation::Delete, Os::TDepth::Folder);
    // A missing folder or an empty mask is no error here. The count stays 0, and FailIfNoFile
    // decides in Execute.
    if (mask.empty() || !Os::DirectoryExists(folder)) return true;
    // The files go through the folder that was opened and checked, whatever its path leads to meanwhile.
    const Os::TScope scope = Os::TakesEveryName(mask) ? Os::TScope::Everything : Os::TScope::Matches;
    opened.emplace(judged.Beside({}), Os::TLinks::Follow, scope, u"delete");  // the folder of the file spec
  } catch (const Os::EOSError& error) {
    return FailWith(*this, u"Error deleting file : " + expanded, u"Error Reason: ", error);
  }
  // Stops at the first entry for which Delete answers false, leaving the remaining matches
  // undeleted.
  return std::ranges::all_of(opened->List(mask), [&](const Os::TFolderEntry& entry) { return Delete(*opened, entry); });
}

bool TDeleteFilesAction::Delete(const Os::TOpenedFolder& folder, const Os::TFolderEntry& file) {
  // Folders and system files are passed over with true, so the run goes on, but they are not
  // counted. A mask that matches nothing else therefore ends with 0 files deleted.
  if (file.Status.IsFolder() ||
      Os::GetFileAttributes(file, {Os::TFileAttribute::System}).Contains(Os::TFileAttribute::System))
    return true;
  try {
    folder.DeleteFile(file, DeleteReadOnly ? Os::TDeletion::Forced : Os::TDeletion::Plain);
  } catch (const Os::EOSError& error) {
    return FailToDelete(file.Path, error.Code());
  }
  ++FFilesAffected;
  return true;
}

}  // namespace

const TClassInfo& DeleteFilesAction() { return TDeleteFilesAction::Class(); }

}  // namespace Norvik::FilePackage
