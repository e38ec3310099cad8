/*
 * Declares one function for each action of the package, which returns the class information that
 * registration needs. The classes themselves can stay private: the iterators, for example, sit in
 * unnamed namespaces, and these functions are the way to reach them. A new action needs a
 * declaration here and a definition with the same name in the same namespace; if the definition is
 * absent, the error appears only when the program is linked.
 */
#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::FilePackage {

using namespace Core;

// Files
const TClassInfo& CopyFilesAction();
const TClassInfo& DeleteFilesAction();
const TClassInfo& FileExistsAction();
const TClassInfo& FileSetCopyMoveAction();
const TClassInfo& MoveFilesAction();
const TClassInfo& SetFileAttributesAction();
const TClassInfo& TouchFilesAction();

// Folders
const TClassInfo& CleanDirectoryAction();
const TClassInfo& CreateDirectoryAction();
const TClassInfo& DeleteDirectoryAction();
const TClassInfo& MoveDirectoryAction();
const TClassInfo& RenameDirAction();

// Programs
const TClassInfo& CloseProcessAction();
const TClassInfo& RunDosCMDAction();
const TClassInfo& RunProgramAction();
const TClassInfo& ScriptAction();
const TClassInfo& ShellExecuteAction();

// Stores
const TClassInfo& DeleteRegValueAction();
const TClassInfo& EraseIniFileSectionAction();
const TClassInfo& IfCOMClassRegistered();
const TClassInfo& ReadIniFileAction();
const TClassInfo& ReadRegValueAction();
const TClassInfo& SetRegValueAction();
const TClassInfo& WriteIniFileAction();

// Copy tools
const TClassInfo& RobocopyCopyAction();
const TClassInfo& RobocopyJobAction();
const TClassInfo& RobocopyMirrorAction();
const TClassInfo& RobocopyMoveAction();
const TClassInfo& XCopyAction();

// Locks
const TClassInfo& MutexAction();

// Iterators
const TClassInfo& FileIterator();
const TClassInfo& FolderIterator();
// One class serves two modes, section names and section entries, so there is no second iterator
// for INI files.
const TClassInfo& IniFileIterator();
// Stored as "action.text.iterate", although it steps through a list kept in the action and reads
// no file.
const TClassInfo& ListIterator();
// Stored as "action.textfile.iterate", which is easily confused with the stored name of
// ListIterator.
const TClassInfo& ReadTextFileIterator();

// Text
const TClassInfo& ConcatAction();
const TClassInfo& CreateTextFileAction();
const TClassInfo& ReadTextFileAction();
const TClassInfo& SortAction();
const TClassInfo& TextFindAction();
const TClassInfo& TextGetLineAction();
const TClassInfo& TextReplaceAction();
const TClassInfo& WriteToTextFileAction();

// Variables
const TClassInfo& LogVariablesAction();
const TClassInfo& ReplaceVariablesAction();
const TClassInfo& VariablesLoadAction();
const TClassInfo& VariablesSaveAction();

// Values
const TClassInfo& DateDiffAction();
const TClassInfo& DateTimeAction();
const TClassInfo& DiskInfoAction();
const TClassInfo& ExtractFileVerInfoAction();
const TClassInfo& GetFileSizeAction();
const TClassInfo& RandomNumberAction();

// Images
const TClassInfo& ImagesAction();
const TClassInfo& JPEGLosslessTransformAction();

// Checksums
const TClassInfo& FileCompareAction();
const TClassInfo& FileCRCAction();
const TClassInfo& FileMD5Action();

}  // namespace Norvik::FilePackage
