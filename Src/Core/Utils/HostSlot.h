#pragma once

#include <mutex>

namespace Norvik::Core {

/// A process-wide value that a host supplies. Any thread may read it, and goes on with a copy of its own.
template <class Value>
class THostSlot {
 public:
  Value Get() const {
    const std::lock_guard lock(FLock);
    return FValue;
  }

  void Set(Value value) {
    const std::lock_guard lock(FLock);
    std::swap(FValue, value);
  }

 private:
  mutable std::mutex FLock;
  Value FValue;
};

}  // namespace Norvik::Core
