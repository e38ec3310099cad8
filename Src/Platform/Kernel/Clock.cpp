/*
 * Deadlines are measured against a shared clock, and a wait asks that clock again before each
 * block how long it may last. A deadline picks its clock when it is made, so a later replacement
 * affects new deadlines only. While the system's clock is in place, reading the ticks goes
 * straight to the steady clock.
 */
#include "Platform/Kernel/Clock.h"

#include <algorithm>
#include <atomic>

namespace Norvik::Os {
namespace {

constexpr TMilliSeconds LongestBlock = std::chrono::hours(24);

TMilliSeconds SystemTicks() {
  return std::chrono::duration_cast<TMilliSeconds>(std::chrono::steady_clock::now().time_since_epoch());
}

class TSystemClock final : public IClock {
 public:
  TMilliSeconds Ticks() override { return SystemTicks(); }
  TMilliSeconds BlockingTime(TMilliSeconds deadline) override { return deadline - Ticks(); }
};

struct TClocks {
  const std::shared_ptr<IClock> System{std::make_shared<TSystemClock>()};
  std::mutex Lock;
  std::shared_ptr<IClock> Current{System};
  /// Whether `Current` is another than `System`, so that reading the system's clock takes no lock.
  std::atomic<bool> IsReplaced{false};
};

TClocks& Clocks() {
  static auto& clocks = *new TClocks;  // never destroyed: threads may still wait while the process ends
  return clocks;
}

std::shared_ptr<IClock> CurrentClock() {
  const std::lock_guard guard(Clocks().Lock);
  return Clocks().Current;
}

}  // namespace

void ReplaceClock(std::shared_ptr<IClock> clock) {
  const std::lock_guard guard(Clocks().Lock);
  Clocks().Current = clock ? std::move(clock) : Clocks().System;
  Clocks().IsReplaced = Clocks().Current != Clocks().System;
}

TMilliSeconds TickCount() { return Clocks().IsReplaced ? CurrentClock()->Ticks() : SystemTicks(); }

TDeadline::TDeadline(TMilliSeconds timeout, TBase base) {
  // More than half of the maximum counts as endless, which leaves room to add the clock's ticks
  // below. `FClock` then stays null.
  if (timeout > Infinite / 2) return;
  FClock = base == TBase::Real ? Clocks().System : CurrentClock();
  FEnd = FClock->Ticks() + timeout;
}

bool TDeadline::HasPassed() const { return FClock && FClock->Ticks() >= FEnd; }

TMilliSeconds TDeadline::BlockingTime() const {
  // An overdue deadline gives a negative difference, which becomes zero. With 30 hours left, the
  // first answer is 24 hours and the next, a day later, 6.
  return FClock ? std::clamp(FClock->BlockingTime(FEnd), TMilliSeconds::zero(), LongestBlock) : LongestBlock;
}

bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, const TDeadline& deadline,
               const std::function<bool()>& isDone) {
  while (!isDone()) {
    const TMilliSeconds time = deadline.BlockingTime();
    if (time == TMilliSeconds::zero()) return false;
    // Waking proves nothing, as it may be spurious, so `isDone` decides first, even when the time
    // is up.
    condition.wait_for(lock, time);
  }
  return true;
}

}  // namespace Norvik::Os
