#pragma once

// Producers on any thread post records on a channel. Each subscribed dispatcher queues them and delivers them, in
// order, to its target. Every operation may be called from any thread.

#include "Core/Messaging/Message.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

class TMessageDispatcher;
using IMessageDispatcher = TMessageDispatcher;
using TOnErrorMethod = std::function<void(StringView message)>;

class IMessageChannel : public virtual IInterface {
 public:
  /// Posts a record. The caller may have to wait for the consumers: see `TMessagingControl`.
  template <std::derived_from<TMessage> Record>
  void Send(Record record) {
    PostMessage(std::make_shared<const Record>(std::move(record)));
  }
  virtual void PostMessage(const IMessage& message) = 0;

  /// A disabled channel drops what is posted.
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual String GetOwnerID() const = 0;
  virtual void SetOwnerID(StringView id) = 0;
  /// Only a proxy of another channel acts on it.
  virtual bool GetIncludeParentID() const = 0;
  virtual void SetIncludeParentID(bool include) = 0;

  /// The channel keeps its subscribers alive. `TMessageDispatcher::SetChannel` is the usual way to these.
  virtual void Subscribe(IMessageDispatcher& dispatcher) = 0;
  virtual void UnSubscribe(IMessageDispatcher& dispatcher) = 0;
  /// Lets a producer spare itself a record that nobody would get.
  virtual bool HasSubscribers() const = 0;

  /// Gets the message of what a target raised, on the thread of that target's dispatcher.
  virtual TOnErrorMethod GetOnError() const = 0;
  virtual void SetOnError(TOnErrorMethod onError) = 0;
  void HandleError(StringView message) const;
};

struct TMessageChannelFactory {
  static Ref<IMessageChannel> CreateChannel();
};

}  // namespace Norvik::Core
