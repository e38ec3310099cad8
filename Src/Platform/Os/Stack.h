#pragma once

#include <cstdint>

namespace Norvik::Os {

/// Lets recursion that input drives end with an error before the calling thread's stack does.
class TStackLimit {
 public:
  TStackLimit();

  /// Once it is, enough is left to call anything that does not recurse.
  bool IsReached() const { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < FLowestAddress; }

 private:
  uintptr_t FLowestAddress;
};

}  // namespace Norvik::Os
