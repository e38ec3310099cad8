#pragma once

#include <mutex>

#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

/// A process-wide object that the first caller makes and shut-down releases. Any thread may use it; a caller goes on
/// with a share of its own, so a release never pulls the object from under it.
template <class Interface, class Made>
class TProcessObject {
 public:
  Ref<Interface> Get() {
    const std::lock_guard lock(FLock);
    if (!FObject) FObject = New<Made>();
    return FObject;
  }

  /// The next `Get` makes a new one.
  void Release() {
    Ref<Interface> released;
    const std::lock_guard lock(FLock);
    std::swap(released, FObject);
  }

 private:
  std::mutex FLock;
  Ref<Interface> FObject;
};

}  // namespace Norvik::Core
