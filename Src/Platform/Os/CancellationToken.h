#pragma once

// One thread asks an operation on another to stop. The asking side holds the token and calls `Cancel`; the operation
// polls `IsCancelled`, waits on the token's descriptor beside its own, or has a wake-up called.

#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Os {

/// Stays cancelled from `Cancel` until `Reset`. An operation that must not cancel takes it as `const`.
class TCancellationToken final : public TWeakReferencedObject {
 public:
  void Cancel();
  void Reset() { FEvent.Reset(); }

  /// Set while the token is cancelled; for `WaitForAny`.
  const TEvent& GetEvent() const { return FEvent; }
  bool IsCancelled() const { return FEvent.IsSet(); }
  /// A descriptor that is readable while the token is cancelled.
  int GetHandle() const { return FEvent.Descriptor(); }
  /// True when cancelled, false when the time ran out.
  bool WaitFor(const TDeadline& deadline) const { return FEvent.WaitFor(deadline); }

 private:
  friend class TWakeUpOnCancel;
  void AddWakeUp(const std::function<void()>& wakeUp) const;
  void RemoveWakeUp(const std::function<void()>& wakeUp) const;

  TEvent FEvent;
  mutable std::recursive_mutex FWakeUpLock;
  mutable std::vector<const std::function<void()>*> FWakeUps;
};

/// While it lives, cancelling the token calls `wakeUp` on the cancelling thread; a token that is already cancelled
/// calls it at once. It serves waits that cannot include an event, such as one on a condition variable. Its
/// destruction waits for a call in progress, so make and destroy it outside any lock that `wakeUp` takes.
class [[nodiscard]] TWakeUpOnCancel {
 public:
  TWakeUpOnCancel(const TCancellationToken& token, std::function<void()> wakeUp);
  TWakeUpOnCancel(const TWakeUpOnCancel&) = delete;
  TWakeUpOnCancel& operator=(const TWakeUpOnCancel&) = delete;
  ~TWakeUpOnCancel();

 private:
  Ref<const TCancellationToken> FToken;
  std::function<void()> FWakeUp;
};

}  // namespace Norvik::Os
