/*
 * Keeps an owner and a count for each held name, under one mutex that is held only while the
 * records are read or changed.
 */
#include "Platform/Os/Locks.h"

namespace Norvik::Os {

void TLockList::Lock(StringView name) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(FGrabLock);
  FUnlocked.wait(lock, [&] {
    const TLockRecord* held = FindValue(FLockList, name);
    return !held || held->Owner == self;
  });
  // A new record goes from 0 to 1; a second Lock by its owner makes 2, so the first Unlock leaves
  // 1 and keeps the name held.
  ++FLockList.try_emplace(String(name), TLockRecord{self}).first->second.Count;
}

void TLockList::Unlock(StringView name) {
  const std::lock_guard guard(FGrabLock);
  const auto held = FLockList.find(name);
  if (held == FLockList.end() || held->second.Owner != std::this_thread::get_id() || --held->second.Count > 0) return;
  FLockList.erase(held);
  // Waiters for different names share the condition, so waking just one could pick a thread whose
  // name is still held.
  FUnlocked.notify_all();
}

ILockList& LockList() {
  static TLockList list;
  return list;
}

}  // namespace Norvik::Os
