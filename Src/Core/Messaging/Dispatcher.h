#pragma once

#include "Core/Messaging/Channel.h"

namespace Norvik::Core {

/// A subscriber's queue. It delivers to its target in the order of posting, one message at a time, and discards what
/// is left when it is destroyed. Any thread may call it; a handler may even unsubscribe or drop its own dispatcher.
/// Wherever the main thread waits for a dispatcher, it keeps serving its own queue of calls.
class TMessageDispatcher final : public TWeakReferencedObject {
 public:
  enum class TDelivery {
    OwnThread,   // what a target raises goes to the channel's `HandleError`
    MainThread,  // through `TMainThread`; what a target raises is dropped
  };

  explicit TMessageDispatcher(TDelivery delivery);
  ~TMessageDispatcher() override;

  /// The channel is held weakly. Setting it subscribes there, and unsubscribes from the one before.
  Ref<IMessageChannel> GetChannel() const;
  void SetChannel(IMessageChannel* channel);

  /// The target is not owned; without one, messages are discarded. Once `SetTarget` returns, the earlier target is
  /// out of use and may be destroyed, unless the call comes from its own handler.
  TMessageTarget* GetTarget() const;
  void SetTarget(TMessageTarget* target);

  /// A disabled dispatcher queues nothing. On the main thread it also holds back what it has queued.
  bool GetEnabled() const;
  void SetEnabled(bool enabled);

  void PostMessage(const IMessage& message);

  /// Returns when all that was posted before the call has been handled or dropped. It does not wait for what cannot
  /// come: messages that are held back, or those behind the handler that calls it.
  void WaitUntilDelivered();

 private:
  class TQueue;
  /// Shared with whoever delivers, since a handler may outlive its dispatcher.
  std::shared_ptr<TQueue> FQueue;
};

}  // namespace Norvik::Core
