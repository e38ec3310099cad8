#pragma once

// The actions of the package and their pages, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::FilePackage {

using namespace Core;

// Files
const TClassInfo& CopyFilesAction();
const TClassInfo& DeleteFilesAction();
const TClassInfo& FileExistsAction();
const TClassInfo& MoveFilesAction();
const TClassInfo& SetFileAttributesAction();
const TClassInfo& TouchFilesAction();

// Folders
const TClassInfo& CleanDirectoryAction();
const TClassInfo& CreateDirectoryAction();
const TClassInfo& DeleteDirectoryAction();
const TClassInfo& MoveDirectoryAction();
const TClassInfo& RenameDirAction();

// Iterators
const TClassInfo& FileIterator();
const TClassInfo& FolderIterator();

// Checksums
const TClassInfo& FileCompareAction();
const TClassInfo& FileCRCAction();
const TClassInfo& FileMD5Action();

}  // namespace Norvik::FilePackage
