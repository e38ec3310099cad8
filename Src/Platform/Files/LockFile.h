#pragma once

#include <memory>

#include "Platform/Os/Handle.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A file that shows that something is in use, by this process or another. The holder removes it; one that a killed
/// process left behind locks nothing. Unlike `TFileMutex` it never waits, and cannot be taken twice.
class TLockFile {
 public:
  /// Null when it is held. Raises `EOSError` when the file cannot be made.
  static std::unique_ptr<TLockFile> TryAcquire(StringView path);
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile();

  const String& Path() const { return FPath; }

 private:
  TLockFile(StringView path, TBytes nativePath, THandle file)
      : FPath(path), FNativePath(std::move(nativePath)), FFile(std::move(file)) {}

  String FPath;
  TBytes FNativePath;
  THandle FFile;
};

}  // namespace Norvik::Os
