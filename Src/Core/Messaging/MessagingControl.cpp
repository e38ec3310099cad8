#include "Core/Messaging/MessagingControl.h"

#include <atomic>

#include "Core/Messaging/MainThread.h"
#include "Platform/Kernel/Clock.h"

namespace Norvik::Core {
namespace {

constexpr std::chrono::minutes LongestPushback(10);

struct TBacklog {
  std::mutex Lock;
  std::condition_variable Released;
  /// Posters add to it without the lock, and take the lock only to start blocking.
  std::atomic<int> Depth{0};
  bool IsBlocking{false};
  /// Lets a poster see that it was released even when others have filled the queues again.
  uint64_t Releases{0};

  void Release() {
    IsBlocking = false;
    ++Releases;
    Released.notify_all();
  }
};

TBacklog& Backlog() {
  static TBacklog& backlog = *new TBacklog;  // dispatchers may still run while the process ends
  return backlog;
}

thread_local bool isExempt = false;

}  // namespace

int TMessagingControl::GetGlobalQueueDepth() { return Backlog().Depth; }

void TMessagingControl::IncrementGlobalQueueDepth() {
  TBacklog& backlog = Backlog();
  if (backlog.Depth.fetch_add(1) + 1 != BlockingDepth) return;
  // A release may have come in between, which this must not undo.
  const std::lock_guard lock(backlog.Lock);
  if (backlog.Depth >= BlockingDepth) backlog.IsBlocking = true;
}

void TMessagingControl::DecrementGlobalQueueDepth(int count) {
  TBacklog& backlog = Backlog();
  const std::lock_guard lock(backlog.Lock);
  if ((backlog.Depth -= count) <= ReleasingDepth && backlog.IsBlocking) backlog.Release();
}

void TMessagingControl::PushbackIfNeeded() {
  TBacklog& backlog = Backlog();
  if (backlog.Depth < BlockingDepth || isExempt || TMainThread::IsCurrent()) return;
  std::unique_lock lock(backlog.Lock);
  if (!backlog.IsBlocking) return;
  const uint64_t releases = backlog.Releases;
  if (!Os::WaitUntil(backlog.Released, lock, LongestPushback, [&] { return backlog.Releases != releases; })) {
    backlog.Release();
  }
}

void TMessagingControl::ExemptThisThread() { isExempt = true; }

}  // namespace Norvik::Core
