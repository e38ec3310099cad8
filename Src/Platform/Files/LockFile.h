#pragma once

#include <memory>

#include "Platform/Files/FileSystem.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

struct TLockFileOptions {
  bool CreateIfMissing{true};
  bool DeleteOnUnlock{true};
  /// With `Keep`, a link in the file's place is refused.
  TLinks Links{TLinks::Keep};
};

/// A file that shows that something is in use, by this process or another. Only the holder removes it; one that a
/// killed process left behind locks nothing. Unlike `TFileMutex` it never waits, and cannot be taken twice.
class TLockFile {
 public:
  /// Null when it is held. Raises `EOSError` when the file cannot be opened or made.
  static std::unique_ptr<TLockFile> TryAcquire(StringView path, TLockFileOptions options = {});
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile();

  const String& Path() const { return FPath; }

 private:
  TLockFile(StringView path, TBytes nativePath, THandle file, TLockFileOptions options)
      : FPath(path), FNativePath(std::move(nativePath)), FFile(std::move(file)), FOptions(options) {}

  String FPath;
  TBytes FNativePath;
  THandle FFile;
  TLockFileOptions FOptions;
};

}  // namespace Norvik::Os
