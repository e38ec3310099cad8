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
void RegisterFileEditors();

// Folders
void CleanDirectoryFrame(TPageBuilder& page);
void CreateDirectoryFrame(TPageBuilder& page);
void DeleteDirFrame(TPageBuilder& page);
void MoveDirectoryFrame(TPageBuilder& page);
void RenameDirFrame(TPageBuilder& page);
void RegisterFolderEditors();

// Iterators
void FileIteratorFrame(TPageBuilder& page);
void FolderIteratorFrame(TPageBuilder& page);

// Checksums
void FileCompareFrame(TPageBuilder& page);
void FileCRCFrame(TPageBuilder& page);
void FileMD5Frame(TPageBuilder& page);

}  // namespace Norvik::FilePackage
