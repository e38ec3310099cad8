/*
 * Declares the functions that fill the package's property pages, and those that register its
 * editors. A page function gets a builder by reference and adds a name, the controls and the rules
 * between them; it returns nothing, so all its effect is in the builder. Controls find their
 * properties by name at run time, so renaming a property in an action means changing its page too.
 * An action can have several pages. Package.h is included, so registration gets the actions and
 * their pages together.
 */
#pragma once

// The property pages and editors of the package, for Registration.cpp. Each page lies beside its action.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

// Files
void CheckFileFrame(TPageBuilder& page);
void CopyFrame(TPageBuilder& page);
void DeleteFilesFrame(TPageBuilder& page);
void FileAttributeFrame(TPageBuilder& page);
void FileSetCopyMoveFrame(TPageBuilder& page);
void TouchFrame(TPageBuilder& page);
// Takes no builder, unlike the page functions, so it cannot stand where one of them is expected;
// the same holds for the other functions that register editors.
void RegisterFileEditors();

// Folders
void CleanDirectoryFrame(TPageBuilder& page);
void CreateDirectoryFrame(TPageBuilder& page);
void DeleteDirFrame(TPageBuilder& page);
void MoveDirectoryFrame(TPageBuilder& page);
void RenameDirFrame(TPageBuilder& page);
void RegisterFolderEditors();

// Programs
void CloseProcessFrame(TPageBuilder& page);
void RunDOSReadme(TPageBuilder& page);
void RunDosCmdFrame(TPageBuilder& page);
void RunProgramFrame(TPageBuilder& page);
void ShellExecuteFrame(TPageBuilder& page);
void RegisterProgramEditors();

// Stores
void DeleteRegistryFrame(TPageBuilder& page);
void IfCOMClassRegFrame(TPageBuilder& page);
void ReadIniFrame(TPageBuilder& page);
void ReadRegistryFrame(TPageBuilder& page);
void SetRegistryFrame(TPageBuilder& page);
void WriteIniFrame(TPageBuilder& page);
void RegisterIniEditors();
void RegisterRegistryEditors();

// Copy tools
void RobocopyCopyOptionsFrame(TPageBuilder& page);
void RobocopyExcludeDirFrame(TPageBuilder& page);
void RobocopyExcludeFilesFrame(TPageBuilder& page);
void RobocopyExcludeFrame(TPageBuilder& page);
void RobocopyIncludeFilesFrame(TPageBuilder& page);
void RobocopyIncludeFrame(TPageBuilder& page);
void RobocopyJobsFrame(TPageBuilder& page);
void RobocopyLogOptionsFrame(TPageBuilder& page);
void RobocopyMainFrame(TPageBuilder& page);
void RobocopyMirrorOptionsFrame(TPageBuilder& page);
void RobocopyMoveOptionsFrame(TPageBuilder& page);
void RobocopyOptionsFrame(TPageBuilder& page);
void XCopyAttribFrame(TPageBuilder& page);
void XCopyExcludeFilesFrame(TPageBuilder& page);
void XCopyMainFrame(TPageBuilder& page);
void XCopyOptionsFrame(TPageBuilder& page);

// Locks
void MutexActionFrame(TPageBuilder& page);

// Iterators
void FileIteratorFrame(TPageBuilder& page);
// Besides its controls, this page carries a rule between two of them: recursion requires the
// folder path to be included.
void FolderIteratorFrame(TPageBuilder& page);
// Shows the settings of both modes at once, and does not disable those of the mode that is not
// chosen.
void IniFileIteratorFrame(TPageBuilder& page);
void ListIteratorFrame(TPageBuilder& page);
// A second page for the action that ListIteratorFrame edits: the separator is set here; the
// variable, the items and the treatment of blanks there.
void ListIteratorSeparatorFrame(TPageBuilder& page);
// Binds its variable to CZVariable, not to the hidden second name VariableName that the action
// also publishes.
void ReadTextFileIteratorFrame(TPageBuilder& page);

// Text
void ConcatFilesFrame(TPageBuilder& page);
void CreateFileFrame(TPageBuilder& page);
void ReadFileFrame(TPageBuilder& page);
void SortFrame(TPageBuilder& page);
void TextFindBehaviourFrame(TPageBuilder& page);
void TextFindFrame(TPageBuilder& page);
void TextFindReplaceFrame(TPageBuilder& page);
void TextGetLineFrame(TPageBuilder& page);
void TextReplaceFrame(TPageBuilder& page);
void WriteToTextFileFrame(TPageBuilder& page);

// Variables
void LogVarFrame(TPageBuilder& page);
void ReplaceVariablesFrame(TPageBuilder& page);
void VariablesLoadOptionsFrame(TPageBuilder& page);
void VariablesSaveLoadForm(TPageBuilder& page);
void VariablesSaveOptionsFrame(TPageBuilder& page);

// Values
void DateDiffActionFrame(TPageBuilder& page);
void DiskFreeSpaceFrame(TPageBuilder& page);
void ExtractFileVersionInfoFrame(TPageBuilder& page);
void GetDateTimeFrame(TPageBuilder& page);
void GetFileSizeFrame(TPageBuilder& page);
void RandomFrame(TPageBuilder& page);

// Images
void ImagesFilesFrame(TPageBuilder& page);
void ImagesOutputFrame(TPageBuilder& page);
void ImagesResizeFrame(TPageBuilder& page);
void ImagesRotateFrame(TPageBuilder& page);
void JPEGLosslessTransformFilesFrame(TPageBuilder& page);
void JPEGLosslessTransformFrame(TPageBuilder& page);

// Checksums
void FileCompareFrame(TPageBuilder& page);
void FileCRCFrame(TPageBuilder& page);
void FileMD5Frame(TPageBuilder& page);

}  // namespace Norvik::FilePackage
