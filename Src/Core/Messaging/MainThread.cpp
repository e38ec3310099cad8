#include "Core/Messaging/MainThread.h"

#include <deque>
#include <future>

#include "Platform/Os/Doorbell.h"

namespace Norvik::Core {
namespace {

std::atomic<std::thread::id> mainThreadId = std::this_thread::get_id();

struct TCallQueue {
  std::mutex Lock;
  std::deque<std::function<void()>> Calls;
  /// Rung whenever there are calls.
  Os::TDoorbell Bell;

  size_t Count() {
    const std::lock_guard lock(Lock);
    return Calls.size();
  }

  /// One at a time, so that the order holds when a call raises or pumps in its turn. Empty when there is none.
  std::function<void()> Take() {
    const std::lock_guard lock(Lock);
    if (Calls.empty()) return {};
    std::function<void()> call = std::move(Calls.front());
    Calls.pop_front();
    if (!Calls.empty()) Bell.Ring();
    return call;
  }
};

/// Made when the core is loaded, since a signal handler could not make it, and never destroyed.
TCallQueue& callQueue = *new TCallQueue;

}  // namespace

void TMainThread::Adopt() { mainThreadId = std::this_thread::get_id(); }

bool TMainThread::IsCurrent() { return mainThreadId.load() == std::this_thread::get_id(); }

void TMainThread::Queue(std::function<void()> call) {
  const std::lock_guard lock(callQueue.Lock);
  callQueue.Calls.push_back(std::move(call));
  if (callQueue.Calls.size() == 1) callQueue.Bell.Ring();
}

void TMainThread::Synchronize(const std::function<void()>& call) {
  if (IsCurrent()) return call();
  const auto task = std::make_shared<std::packaged_task<void()>>(std::cref(call));
  std::future<void> outcome = task->get_future();
  Queue([task] { (*task)(); });
  outcome.get();
}

void TMainThread::Pump(TPumpMode mode) {
  if (mode == TPumpMode::Blocking) callQueue.Bell.Wait();
  callQueue.Bell.Clear();
  for (size_t left = callQueue.Count(); left > 0; --left) {
    if (const std::function<void()> call = callQueue.Take()) call();
  }
}

void TMainThread::PumpUntil(const std::function<bool()>& done) {
  while (!done()) Pump(TPumpMode::Blocking);
}

void TMainThread::Wake() { callQueue.Bell.Ring(); }

int TMainThread::Descriptor() { return callQueue.Bell.Descriptor(); }

}  // namespace Norvik::Core
