/*
 * Builds the settings pages of the folder actions and registers the folder picker for their path
 * properties. Each control is bound to a property of the action by its name as text, so a property
 * that is renamed in an action has to be renamed here as well. The registration pairs a property
 * name with the class information that the action's accessor function returns.
 */
#include "Core/Pages/PropertyEditors.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void CreateDirectoryFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"Create directory");
  page.Folder(u"New directory name", u"FileOrDirectory").Hint = u"Directory";
  page.Check(u"Force directories", u"Force");
  page.Note(u"Use force directories to create a directory and all parent directories that do not already exist.");
}

void DeleteDirFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"Delete directory");
  page.Folder(u"Directory:", u"FileOrDirectory").Hint = u"Directory";
  page.Section(u"Options");
  page.Check(u"Delete all files in all subdirectories (\"Delete tree\")", u"DeleteTree");
  page.Check(u"Delete read only directories", u"DeleteReadOnly");
  page.Check(u"Delete hidden directories", u"DeleteHidden");
  page.Check(u"Log each file and directory deleted", u"LogDeletedFiles");
  // This starts unticked, since the delete action's default is false, while the same box on the
  // clean page starts ticked.
  page.Check(u"Fail if directory does not exist", u"FailIfNoDirectory");
}

void MoveDirectoryFrame(TPageBuilder& page) {
  page.Name(u"Move Directory");
  page.Section(u"Source");
  page.Folder({}, u"Directory");
  page.Section(u"Destination");
  page.Folder({}, u"DestinationDirectory");
}

// One page serves both kinds of rename. The two radio buttons write true or false to the single
// property RenameDir, which decides whether the action reads SourceDirectory or SourceFile; the
// path of the other kind stays stored but unused.
void RenameDirFrame(TPageBuilder& page) {
  page.Name(u"Rename File or Directory");
  page.Section(u"Source");
  page.Radio(u"RenameDir", {u"Rename directory", true});
  page.Folder({}, u"SourceDirectory", u"Select the folder to rename");
  Ui::TCheck& isFile = page.Radio(u"RenameDir", {u"Rename file", false});
  page.File({}, u"SourceFile", {.Filter = {}});
  page.Section(u"New name");
  page.Text({}, u"NewDirName");
  // Overwriting can be chosen only for a file, which matches the action: it ignores
  // OverWriteExisting when it renames a folder.
  page.EnabledWhen(page.Check(u"Overwrite Existing File", u"OverWriteExisting"), isFile);
}

void CleanDirectoryFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"Clean directory");
  page.Folder({}, u"Directory");
  page.Check(u"Fail if directory does not exist", u"FailIfNoDirectory");
}

// The accessors return class information by reference and the registration takes its address,
// which ties an editor to one action and not to others with a property of the same name.
void RegisterFolderEditors() {
  RegisterPropertyEditor<TSelectDirectoryEditor>(u"string", &CreateDirectoryAction(), u"FileOrDirectory");
  RegisterPropertyEditor<TSelectDirectoryEditor>(u"string", &DeleteDirectoryAction(), u"FileOrDirectory");
  RegisterPropertyEditor<TSelectDirectoryEditor>(u"string", &CleanDirectoryAction(), u"Directory");
}

}  // namespace Norvik::FilePackage
