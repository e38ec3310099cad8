#pragma once

#include "Platform/Kernel/Clock.h"
#include "Platform/Kernel/Handle.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// A machine-wide lock on a file's name, so that two threads or processes never work on one file at once. All spellings
/// of a path share one lock, and the file need not exist. The holding thread may take it again, through another object.
/// A lock whose process has ended is free.
class TFileMutex {
 public:
  TFileMutex() = default;
  /// Acquires at once.
  explicit TFileMutex(StringView fileName) { Acquire(fileName); }
  TFileMutex(const TFileMutex&) = delete;
  TFileMutex& operator=(const TFileMutex&) = delete;
  ~TFileMutex() { Release(); }

  /// In milliseconds.
  uint32_t TimeOut{40'000};

  /// Raises when the time runs out. A lock that this object held before is released.
  void Acquire(StringView fileName);
  void Release();

 private:
  String FHeldName;  // empty while nothing is held
};

/// Opens the lock file that all users of the machine share for `name`, creating it when missing, and takes its
/// `flock`. Programs that we start do not inherit it. Empty when the time ran out. Raises `EOSError`.
///
/// The holder removes the file as it lets go (`ReleaseLockFile`). Whoever was waiting then holds a file without a name,
/// sees that, and tries again; so only the holder of the file that the name leads to holds the lock.
THandle AcquireLockFile(StringView name, const TDeadline& deadline);
/// Removes the lock file, which `file` holds, unless another user owns it; then lets go of it.
void ReleaseLockFile(StringView name, int file);
/// The lock file for `name` as it is, to read and write; empty when there is none.
THandle OpenExistingLockFile(StringView name);

/// Takes the `flock` of an open file. False when the time ran out; close the file then, since it may still get the
/// lock.
bool LockExclusively(const THandle& file, const TDeadline& deadline);

}  // namespace Norvik::Os
