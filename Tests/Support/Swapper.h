#pragma once

#include <atomic>
#include <thread>

namespace Norvik::Testing {

/// Swaps two entries, such as a folder and a link, back and forth on a thread of its own while it lives, as a hostile
/// process would between a check of a path and its use.
class TSwapper {
 public:
  TSwapper(const char* first, const char* second);
  ~TSwapper();
  TSwapper(const TSwapper&) = delete;
  TSwapper& operator=(const TSwapper&) = delete;

  /// How many swaps succeeded so far.
  long Swaps() const { return FSwaps; }

 private:
  std::atomic<bool> FStop{false};
  std::atomic<long> FSwaps{0};
  std::thread FThread;
};

}  // namespace Norvik::Testing
