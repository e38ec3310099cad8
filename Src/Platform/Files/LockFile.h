#pragma once

#include <memory>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

struct TLockFileOptions {
  bool CreateIfMissing{true};
  bool DeleteOnUnlock{true};
  /// With `Keep`, a link in the file's place is refused.
  TLinks Links{TLinks::Keep};
};

/// A file that shows that something is in use, by this process or another. Only the holder removes it; one that a
/// killed process left behind locks nothing. Unlike `TFileMutex` it never waits, and cannot be taken twice. Since it
/// may make the file and remove it, it takes only a path that the guard judged, or one of the program's own.
class TLockFile {
 public:
  /// Null when it is held. Raises `EOSError` when the file cannot be opened or made.
  static std::unique_ptr<TLockFile> TryAcquire(const TGuardedPath& path, TLockFileOptions options = {});
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile();

  const String& Path() const { return FPath.Path(); }

 private:
  TLockFile(TGuardedPath path, THandle folder, TBytes name, THandle file, TLockFileOptions options)
      : FPath(std::move(path)),
        FFolder(std::move(folder)),
        FName(std::move(name)),
        FFile(std::move(file)),
        FOptions(options) {}

  TGuardedPath FPath;
  /// The folder that holds `FName` as the guard's path reached it, or none for a whole path from the current folder.
  THandle FFolder;
  TBytes FName;
  THandle FFile;
  TLockFileOptions FOptions;
};

}  // namespace Norvik::Os
