#pragma once

// One thread asks an operation on another to stop. The asking side keeps the source and hands out its token.

#include <vector>

#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Os {

class ICancellationToken : public virtual IInterface {
 public:
  /// Set while the token is cancelled; for `WaitForAny`.
  virtual const TEvent& GetEvent() const = 0;

  bool IsCancelled() const { return GetEvent().IsSet(); }
  /// A descriptor that is readable while the token is cancelled.
  int GetHandle() const { return GetEvent().Descriptor(); }
  /// True when cancelled, false when the time ran out.
  bool WaitFor(const TDeadline& deadline) const { return GetEvent().WaitFor(deadline); }

 protected:
  friend class TWakeUpOnCancel;
  virtual void AddWakeUp(const std::function<void()>& wakeUp) = 0;
  virtual void RemoveWakeUp(const std::function<void()>& wakeUp) = 0;
};

class ICancellationTokenManage : public ICancellationToken {
 public:
  virtual void Reset() = 0;
  virtual void Cancel() = 0;
};

/// While it lives, cancelling the token calls `wakeUp` on the cancelling thread; a token that is already cancelled
/// calls it at once. It serves waits that cannot include an event, such as one on a condition variable. Its
/// destruction waits for a call in progress, so make and destroy it outside any lock that `wakeUp` takes.
class [[nodiscard]] TWakeUpOnCancel {
 public:
  TWakeUpOnCancel(ICancellationToken& token, std::function<void()> wakeUp);
  TWakeUpOnCancel(const TWakeUpOnCancel&) = delete;
  TWakeUpOnCancel& operator=(const TWakeUpOnCancel&) = delete;
  ~TWakeUpOnCancel();

 private:
  Ref<ICancellationToken> FToken;
  std::function<void()> FWakeUp;
};

/// What a class must derive from to be registered with the factory.
class TCancellationTokenBase : public TWeakReferencedObject {};

class TCancellationToken : public TCancellationTokenBase, public ICancellationTokenManage {
 public:
  const TEvent& GetEvent() const override { return FEvent; }
  void Reset() override { FEvent.Reset(); }
  void Cancel() override;

 private:
  void AddWakeUp(const std::function<void()>& wakeUp) override;
  void RemoveWakeUp(const std::function<void()>& wakeUp) override;

  TEvent FEvent;
  std::recursive_mutex FWakeUpLock;
  std::vector<const std::function<void()>*> FWakeUps;
};

class TCancellationTokenSource final : public TWeakReferencedObject {
 public:
  explicit TCancellationTokenSource(Ref<ICancellationTokenManage> token) : FToken(std::move(token)) {}

  void Reset() { FToken->Reset(); }
  void Cancel() { FToken->Cancel(); }
  Ref<ICancellationToken> GetToken() const { return FToken; }

 private:
  Ref<ICancellationTokenManage> FToken;
};
using ICancellationTokenSource = TCancellationTokenSource;

class TCancellationTokenSourceFactory {
 public:
  /// A source around a new token of the registered class, which is `TCancellationToken` at first.
  static Ref<ICancellationTokenSource> Create();

  template <std::derived_from<TCancellationTokenBase> Token>
  static void RegisterTokenClass() {
    FNewToken = &NewToken<Token>;
  }

 private:
  template <class Token>
  static Ref<TCancellationTokenBase> NewToken() {
    return New<Token>();
  }

  static std::atomic<Ref<TCancellationTokenBase> (*)()> FNewToken;
};

}  // namespace Norvik::Os
