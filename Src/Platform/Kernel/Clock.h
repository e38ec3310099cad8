#pragma once

// The clock behind every timed wait. Tests replace it (Tests/Support/TestClock.h), so that an hour's wait takes none.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Norvik::Os {

using TMilliSeconds = std::chrono::milliseconds;
inline constexpr TMilliSeconds Infinite = TMilliSeconds::max();

class IClock {
 public:
  virtual ~IClock() = default;

  /// The time since some fixed moment. It never runs backwards.
  virtual TMilliSeconds Ticks() = 0;
  /// How long a thread that waits until `deadline` may really block before it asks again; zero once the time is up.
  virtual TMilliSeconds BlockingTime(TMilliSeconds deadline) = 0;
};

/// Puts `clock` in the place of the system's, which null brings back. A wait keeps the clock that it began with.
void ReplaceClock(std::shared_ptr<IClock> clock);
/// The current clock's `Ticks`.
TMilliSeconds TickCount();

/// The end of a wait. A plain duration converts to the deadline that lies so far from now.
class TDeadline {
 public:
  template <class Count, class Unit>
  TDeadline(std::chrono::duration<Count, Unit> timeout) : TDeadline(TMilliSeconds(timeout), TBase::Current) {}
  /// A deadline that no test clock moves, for waiting on another process.
  static TDeadline InRealTime(TMilliSeconds timeout) { return {timeout, TBase::Real}; }

  bool HasPassed() const;
  /// For a wait loop: how long to block before asking again. It is zero once the time is up, and at most a day.
  TMilliSeconds BlockingTime() const;

 private:
  enum class TBase { Current, Real };
  TDeadline(TMilliSeconds timeout, TBase base);

  std::shared_ptr<IClock> FClock;  // null for a wait without end
  TMilliSeconds FEnd{};
};

/// Waits on `condition` until `isDone` holds, which gives true, or until the deadline.
bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, const TDeadline& deadline,
               const std::function<bool()>& isDone);

}  // namespace Norvik::Os
