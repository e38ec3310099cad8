#pragma once

#include "Core/Messaging/Channel.h"

namespace Norvik::Core {

/// Another channel under an owner id of its own, so that subscribers can tell whose variables have changed.
/// Set the id before other threads use the proxy.
class TMessageChannelProxy final : public TWeakReferencedObject, public IMessageChannel {
 public:
  explicit TMessageChannelProxy(Ref<IMessageChannel> actualChannel) : FActual(std::move(actualChannel)) {}

  String GetOwnerID() const override { return FIncludeParentID ? FActual->GetOwnerID() + u"," + FOwnerID : FOwnerID; }
  void SetOwnerID(StringView id) override { FOwnerID = id; }
  bool GetIncludeParentID() const override { return FIncludeParentID; }
  void SetIncludeParentID(bool include) override { FIncludeParentID = include; }

  void PostMessage(const IMessage& message) override { FActual->PostMessage(message); }
  bool GetEnabled() const override { return FActual->GetEnabled(); }
  void SetEnabled(bool enabled) override { FActual->SetEnabled(enabled); }
  void Subscribe(IMessageDispatcher& dispatcher) override { FActual->Subscribe(dispatcher); }
  void UnSubscribe(IMessageDispatcher& dispatcher) override { FActual->UnSubscribe(dispatcher); }
  bool HasSubscribers() const override { return FActual->HasSubscribers(); }
  TOnErrorMethod GetOnError() const override { return FActual->GetOnError(); }
  void SetOnError(TOnErrorMethod onError) override { FActual->SetOnError(std::move(onError)); }

 private:
  const Ref<IMessageChannel> FActual;
  String FOwnerID;
  bool FIncludeParentID{false};
};

}  // namespace Norvik::Core
