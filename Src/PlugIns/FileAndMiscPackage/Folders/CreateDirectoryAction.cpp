/*
 * Creates a folder for an action, with its missing parents if Force is set. Execute expands the
 * path, has it judged as a write destination and passes only the judged form on to the calls that
 * look at the disk or change it. A folder that already exists counts as success, so the action can
 * be run again without failing.
 */
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Folders/FileOrDirectoryAction.h"

namespace Norvik::FilePackage {
namespace {

class TCreateDirectoryAction final : public TFileOrDirectoryAction {
  CZ_CLASS(TCreateDirectoryAction, TFileOrDirectoryAction)
 public:
  String GetFormattedDescription() const override { return u"Create Directory [ " + FileOrDirectory + u" ]"; }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileOrDirectory, u"Directory", u"The name of the directory to create has not been set");
  }
  bool Execute() override;
};

void TCreateDirectoryAction::Describe(TClassBuilder<TCreateDirectoryAction>& self) {
  self.StoredAs(u"action.directory.create")
      .Action({.Name = u"Create Directory",
               .HelpTopic = 552,
               .QuickHelp = u"Plugins\\CreateDirectory.html",
               .Keywords = u"Folder"});
  self.Section();
  self.About(u"FileOrDirectory").Caption(u"Directory").Help(u"The name of the new directory to create.");
  self.About(u"Force")
      .Caption(u"Force Directories")
      .Help(u"Force directories will create the directory and all parent directories that do not already exist.");
}

bool TCreateDirectoryAction::Execute() {
  // Declared outside the try block so that the handlers can name the folder. It is still empty
  // there if the expansion itself throws.
  String folder;
  try {
    const Os::TWrittenPath path = ExpandPath(FileOrDirectory);
    folder = path.Expanded();
    // Validate looks at the property as it was entered, while this looks at the expanded text. A
    // path that expands to nothing but blanks ends the action as a success, with nothing made and
    // no message.
    if (Trim(folder).empty()) return true;
    // A new folder is written: what an empty lead would aim at the system is refused before anything is made.
    const Os::TGuardedPath judged = Os::GuardDestination(path, Os::TGuardedOperation::Write);
    const bool exists = Os::DirectoryExists(judged);
    // Without Force only the last folder of the path is made, so a missing parent raises an error
    // that the handler below reports.
    if (!exists) Force ? Os::ForceDirectories(judged) : Os::CreateDir(judged);
    SendMessage((exists ? u"Directory already exists: " : u"Created directory: ") + folder, Success);
    return true;
  } catch (const Os::EOSError& error) {
    // Handlers are tried in order, so the one for system errors has to stand before the general
    // one.
    return FailWith(*this, u"Unable to create directory: " + folder, u"", error);
  } catch (const Exception& error) {
    return Fail({u"Error creating directory: " + folder, error.Message()});
  }
}

}  // namespace

const TClassInfo& CreateDirectoryAction() { return TCreateDirectoryAction::Class(); }

}  // namespace Norvik::FilePackage
