#pragma once

#include <thread>

#include "Platform/Os/CancellationToken.h"

namespace Norvik::Core {

class ICZTimeoutTarget : public virtual IInterface {
 public:
  virtual int GetTimeoutMinutes() = 0;
  /// Called on the monitor's own thread.
  virtual void TimeoutExpired() = 0;
};

/// Calls its target once, when the target's time limit runs out. Destroying it ends the wait at once, and only waits
/// for a call that has already begun.
class TTimeoutMonitorThread {
 public:
  explicit TTimeoutMonitorThread(Ref<ICZTimeoutTarget> target);
  ~TTimeoutMonitorThread();

 private:
  /// Shared with the thread, since the target may destroy its monitor.
  const Ref<Os::TCancellationToken> FCancelled{New<Os::TCancellationToken>()};
  std::thread FThread;
};

}  // namespace Norvik::Core
