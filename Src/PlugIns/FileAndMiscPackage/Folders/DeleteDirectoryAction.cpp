#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Folders/FileOrDirectoryAction.h"
#include "PlugIns/FileAndMiscPackage/Folders/FolderDeletion.h"

namespace Norvik::FilePackage {
namespace {

class TDeleteDirectoryAction final : public TFileOrDirectoryAction {
  CZ_CLASS(TDeleteDirectoryAction, TFileOrDirectoryAction)
 public:
  bool DeleteTree{false};
  bool DeleteReadOnly{false};
  /// Changes nothing, since being hidden never protects a folder.
  bool DeleteHidden{false};
  bool LogDeletedFiles{false};
  bool EnableDelay{false};
  bool FailIfNoDirectory{false};

  String GetFormattedDescription() const override {
    return (DeleteTree ? u"Delete Tree [ " : u"Delete Directory [ ") + FileOrDirectory + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileOrDirectory, u"Directory", u"The directory to delete has not been set");
  }
  bool Execute() override;

 private:
  void Delete(const Os::TGuardedPath& path);
};

/// Stops at a file that stays. A subfolder that stays shows when its parent cannot be removed.
class TTreeDeletion final : public TPatientDeletion {
 public:
  explicit TTreeDeletion(TDeleteDirectoryAction& action)
      : TPatientDeletion(action, action.EnableDelay), FOwner(action) {}

  void BeforeFile(StringView path) override { Log(u"Deleting " + path + u"..."); }
  void BeforeEmptying(StringView folder) override { Log(u"Recursing directory " + folder + u"/*.*..."); }

  void FileFailed(StringView path, int code) override {
    String message = Format(u"Error deleting file : [%s] \r\n%s", path, Os::SysErrorMessage(code));
    // svn, for one, makes the files of a work copy read-only, which stops even root here.
    if (code == EACCES && !FOwner.DeleteReadOnly && Os::GetFileStatus(path, Os::TLinks::Keep).IsReadOnly())
      message += LineBreak + u"The file is read-only: set DeleteReadOnly to delete such files too";
    throw Exception(message);
  }

  int RemoveFolder(StringView folder, const std::function<int()>& remove) override {
    Log(u"Removing directory " + folder);
    TPatientDeletion::RemoveFolder(folder, remove);
    return 0;
  }

 private:
  void Log(StringView text) {
    if (FOwner.LogDeletedFiles) FOwner.SendMessage(text);
  }

  TDeleteDirectoryAction& FOwner;
};

void TDeleteDirectoryAction::Describe(TClassBuilder<TDeleteDirectoryAction>& self) {
  self.StoredAs(u"action.directory.delete")
      .Action({.Name = u"Delete Directory",
               .HelpTopic = 553,
               .QuickHelp = u"Plugins\\DeleteDirectory.html",
               .Keywords = u"Folder"});
  self.Section();
  self.About(u"FileOrDirectory").Writes().Caption(u"Directory").Help(u"The name of the directory to delete");
  self.About(u"Force").Hidden();
  CZ_PROPERTY(self, DeleteTree)
      .Caption(u"Delete Tree")
      .Help(u"Set this if the directory is not empty and all files and subdirectories will also be deleted");
  CZ_PROPERTY(self, DeleteReadOnly)
      .Caption(u"Delete read only directories")
      .Help(u"Delete Read Only Files, only has any affect when Delete Tree is True");
  CZ_PROPERTY(self, DeleteHidden)
      .Caption(u"Delete hidden directories")
      .Help(
          u"Hidden directories will usually cause the action to fail, setting this will force hidden directories to be "
          u"deleted");
  CZ_PROPERTY(self, LogDeletedFiles)
      .Caption(u"Log Deleted Files")
      .Help(u"Records the name of each file and subdirectory deleted");
  CZ_PROPERTIES(self, EnableDelay, FailIfNoDirectory);
}

bool TDeleteDirectoryAction::Execute() {
  String folder;
  try {
    const Os::TWrittenPath path = ExpandPath(FileOrDirectory);
    folder = path.Expanded();
    const Os::TGuardedPath judged = Os::GuardPath(path, Os::TGuardedOperation::Delete);
    if (!Os::DirectoryExists(folder)) {
      SendMessage(u"Delete directory not necessary because directory does not exist: " + folder, Success);
      return !FailIfNoDirectory;
    }
    Delete(judged);
  } catch (const Exception& error) {
    return Fail({error.Message(), u"Failed to delete directory : " + folder});
  }
  SendMessage(u"Directory deleted: " + folder, Success);
  return true;
}

void TDeleteDirectoryAction::Delete(const Os::TGuardedPath& path) {
  const auto failure = [](int code) {
    return Exception(Format(u"Error deleting directory : [%s] ", Os::SysErrorMessage(code)));
  };
  // Of a link, only the link goes, also when "." or ".." follow it: both below take the entry so.
  const String folder = Os::EntryOf(path);
  // A tree is opened once, and emptied and removed through what was opened, whatever its path leads to meanwhile.
  std::optional<Os::TOpenedFolder> opened;
  if (DeleteTree && Os::GetFileStatus(folder, Os::TLinks::Keep).IsFolder()) {
    opened.emplace(path, Os::TLinks::Keep, Os::TScope::Everything, u"clean directory");
    if (DeleteReadOnly) opened->ClearReadOnly();
    TTreeDeletion observer(*this);
    opened->Empty(DeleteReadOnly ? Os::TDeletion::Forced : Os::TDeletion::Plain, {}, observer);
  }
  // An empty folder or a link goes by its path, where a swap can only make the removal fail.
  const auto remove = [&] {
    if (opened) return opened->Remove();
    try {
      Os::RemoveDir(path);
      return 0;
    } catch (const Os::EOSError& error) {
      return error.Code() == ENOENT ? 0 : error.Code();
    }
  };
  // The top folder is given longer, since the program that used it is the likeliest to be still at it.
  constexpr uint32_t PauseBeforeRetryOfTop = 1500;
  if (const int code = TPatientDeletion(*this, EnableDelay).Retrying(remove, PauseBeforeRetryOfTop))
    throw failure(code);
}

}  // namespace

const TClassInfo& DeleteDirectoryAction() { return TDeleteDirectoryAction::Class(); }

}  // namespace Norvik::FilePackage
