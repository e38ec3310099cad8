/*
 * Renames one file or one folder for an action, with RenameDir choosing which. Execute expands and
 * checks the source first, then the new name, then has both ends judged before RenamePath changes
 * anything. A folder can only get a new name in the place where it is, while a file may also be
 * given a path and so move to another folder.
 */
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TRenameDirAction final : public TCZAction {
  CZ_CLASS(TRenameDirAction, TCZAction)
 public:
  String SourceDirectory;
  String NewDirName;
  String SourceFile;
  bool RenameDir{true};
  bool OverWriteExisting{false};

  String GetFormattedDescription() const override { return Format(u"Rename [ %s ] to [ %s ]", Source(), NewDirName); }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  // The single place that picks the source by kind, so that the description and Execute agree on
  // it.
  const String& Source() const { return RenameDir ? SourceDirectory : SourceFile; }
};

void TRenameDirAction::Describe(TClassBuilder<TRenameDirAction>& self) {
  self.StoredAs(u"action.file.rename")
      .Action({.Name = u"Rename File or Directory", .HelpTopic = 2460, .QuickHelp = u"Plugins\\RenameDirectory.html"});
  CZ_PROPERTY(self, SourceDirectory)
      .Caption(u"Source Directory")
      .Help(u"The name of the source directory if renaming a directory");
  CZ_PROPERTY(self, NewDirName).Writes().Caption(u"New Name").Help(u"The new name of the file or directory");
  CZ_PROPERTY(self, SourceFile).Caption(u"Source File").Help(u"The name of the file if renaming a file");
  CZ_PROPERTY(self, RenameDir).Caption(u"Rename Directory").Help(u"Choose to rename a file or a directory");
  CZ_PROPERTY(self, OverWriteExisting);
}

// Only the source of the chosen kind is required. Its result is stored before the second check so
// that a missing source and a missing new name are both reported in one pass.
bool TRenameDirAction::Validate(ICZActionValidationError& error) {
  const bool hasSource = RenameDir
                             ? Require(error, SourceDirectory, u"Directory", u"The existing directory has not been set")
                             : Require(error, SourceFile, u"File", u"The existing file name has not been set");
  return Require(error, NewDirName, u"New name", u"The new name of the directory or file has not been set") &&
         hasSource;
}

bool TRenameDirAction::Execute() {
  // The word serves the messages as well as the name of the property in the expansion.
  const StringView kind = RenameDir ? u"Directory" : u"File";
  const std::optional<Os::TWrittenPath> path = TryExpandPath(kind + u" Name", Source());
  if (!path) return false;
  const String* source = &path->Expanded();
  // The test matches the kind, so a folder given as a file, or a file given as a folder, is
  // refused as not existing.
  if (!(RenameDir ? Os::DirectoryExists(*source) : Os::FileExists(*source)))
    return Fail(Format(u"%s \"%s\" doesn't exist", kind, *source));

  const std::optional<Os::TWrittenPath> newName = TryExpandPath(u"New Name", NewDirName);
  if (!newName) return false;
  const String* name = &newName->Expanded();
  // The expanded name is tested, so a separator that comes in through a variable is caught too.
  // For a folder, "new" passes and "sub/new" is refused; for a file "sub/new.txt" goes on and is
  // handled as a path below.
  if (RenameDir && name->find_first_of(u"/\\:") != String::npos) {
    return Fail({u"Error: New name contains illegal characters",
                 u"Make sure new name does not contain path or drive information"});
  }
  try {
    // A file or folder that is renamed leaves its name, so both are judged by every rule.
    const Os::TGuardedPath from = Os::GuardPath(*path, Os::TGuardedOperation::Rename);
    // A bare name stays beside the source; one with a folder is a path like any other destination.
    const Os::TGuardedPath target = Os::ExtractFilePath(*name).empty()
                                        ? from.Beside(*name)
                                        : Os::GuardDestination(*newName, Os::TGuardedOperation::Rename);
    // A folder never replaces an existing target, whatever OverWriteExisting says. For a file that
    // flag allows replacement, except of a read-only target.
    Os::RenamePath(from, target,
                   !RenameDir && OverWriteExisting ? Os::TOverwrite::UnlessReadOnly : Os::TOverwrite::Never);
  } catch (const Os::EOSError& error) {
    return FailWith(*this, Format(u"Unable to rename %s \"%s\" to \"%s\"", kind, *source, *name), u"", error);
  }
  SendMessage(Format(u"%s \"%s\" renamed to \"%s\"", kind, *source, *name), Success);
  return true;
}

}  // namespace

const TClassInfo& RenameDirAction() { return TRenameDirAction::Class(); }

}  // namespace Norvik::FilePackage
