#pragma once

#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// Wakes the one thread that listens to it. Unlike a `TEvent` it takes no lock, so a signal handler may ring it.
class TDoorbell {
 public:
  TDoorbell();

  void Ring() const;
  /// Returns at once when it was rung since the last `Clear`.
  void Wait() const;
  void Clear() const;
  /// Readable from `Ring` to `Clear`.
  int Descriptor() const { return FHandle.Get(); }

 private:
  THandle FHandle;
};

}  // namespace Norvik::Os
