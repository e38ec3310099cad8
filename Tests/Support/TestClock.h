#pragma once

#include "Platform/Kernel/Clock.h"

namespace Norvik::Testing {

/// Takes the place of the system's clock while it lives. Its time starts at 0.
class TTestClock {
 public:
  enum class TMode {
    Manual,   ///< time stands still until `Advance`
    Jumping,  ///< any thread that would block until a deadline moves the time there instead
  };

  explicit TTestClock(TMode mode = TMode::Manual);
  TTestClock(const TTestClock&) = delete;
  TTestClock& operator=(const TTestClock&) = delete;
  ~TTestClock();

  Os::TMilliSeconds Ticks() const;
  void Advance(Os::TMilliSeconds time);
  /// Blocks until some thread waits for a deadline that is at most `within` ahead.
  void AwaitWaiter(Os::TMilliSeconds within = Os::Infinite);
  /// Blocks until some thread waits for a deadline that `time` reaches, and advances by `time`.
  void AdvanceWaiter(Os::TMilliSeconds time);

 private:
  class TState;
  std::shared_ptr<TState> FState;
};

}  // namespace Norvik::Testing
