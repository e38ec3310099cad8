#pragma once

// Locks within the process. Between processes there is `TFileMutex`.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Rtl/TextMap.h"

namespace Norvik::Os {

/// A lock that its holder may take again. Hold it with `std::lock_guard`.
using TCriticalSection = std::recursive_mutex;

/// Takes a lock without waiting. False when another thread holds it, or there is none.
inline bool SafeMonitorTryEnter(TCriticalSection* lock) { return lock && lock->try_lock(); }

/// Locks that are known by a name, in which case does not matter. A thread may lock a name again, and must unlock it as
/// often. Locks of different names never wait for each other.
class TLockList {
 public:
  void Lock(StringView name);
  /// Does nothing unless the calling thread holds the name.
  void Unlock(StringView name);

 private:
  struct TLockRecord {
    std::thread::id Owner;
    int Count{0};
  };

  std::mutex FGrabLock;
  std::condition_variable FUnlocked;
  TTextMap<TLockRecord> FLockList;  // the names that are held
};
using ILockList = TLockList;

/// The process-wide list.
ILockList& LockList();

}  // namespace Norvik::Os
