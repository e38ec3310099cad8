/*
 * Puts a clock of the test's own in place of the system's, with time that moves only through
 * Advance or, when Jumping, through a thread that asks how long it may block. The test and the
 * waiting threads meet in one state under one mutex: waiters report how far off their deadline is,
 * and AwaitWaiter sleeps until such a report is near enough.
 */
#include "Support/TestClock.h"

#include <algorithm>

namespace Norvik::Testing {

using Os::TMilliSeconds;

class TTestClock::TState final : public Os::IClock {
 public:
  explicit TState(TMode mode) : FMode(mode) {}

  TMilliSeconds Ticks() override {
    const std::lock_guard guard(FLock);
    return FNow;
  }

  TMilliSeconds BlockingTime(TMilliSeconds deadline) override {
    const std::lock_guard guard(FLock);
    if (FMode == TMode::Jumping) FNow = std::max(FNow, deadline);
    if (FNow >= deadline) return TMilliSeconds::zero();
    // At time 100, deadlines of 150 and 130 leave 30 here.
    FShortestWait = std::min(deadline - FNow, FShortestWait);
    FAsked.notify_all();
    return TMilliSeconds(1);  // waiters keep asking, which is how they notice `Advance`
  }

  void Advance(TMilliSeconds time) {
    const std::lock_guard guard(FLock);
    FNow += time;
  }

  void AwaitWaiter(TMilliSeconds within) {
    std::unique_lock lock(FLock);
    // Forgets earlier reports; a thread still waiting asks again and is counted anew.
    FShortestWait = Os::Infinite;
    FAsked.wait(lock, [&] { return FShortestWait != Os::Infinite && FShortestWait <= within; });
  }

 private:
  const TMode FMode;
  std::mutex FLock;
  std::condition_variable FAsked;
  TMilliSeconds FNow{};
  TMilliSeconds FShortestWait{Os::Infinite};
};

TTestClock::TTestClock(TMode mode) : FState(std::make_shared<TState>(mode)) { Os::ReplaceClock(FState); }

TTestClock::~TTestClock() { Os::ReplaceClock(nullptr); }

TMilliSeconds TTestClock::Ticks() const { return FState->Ticks(); }

void TTestClock::Advance(TMilliSeconds time) { FState->Advance(time); }

void TTestClock::AwaitWaiter(TMilliSeconds within) { FState->AwaitWaiter(within); }

void TTestClock::AdvanceWaiter(TMilliSeconds time) {
  AwaitWaiter(time);
  Advance(time);
}

}  // namespace Norvik::Testing
