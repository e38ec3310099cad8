#include "Core/Messaging/Channel.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "Core/Messaging/Dispatcher.h"
#include "Core/Messaging/MessagingControl.h"

namespace Norvik::Core {
namespace {

class TNorvikMessageChannel final : public TWeakReferencedObject, public IMessageChannel {
 public:
  void PostMessage(const IMessage& message) override {
    if (!FEnabled) return;
    TMessagingControl::PushbackIfNeeded();
    const std::shared_ptr<const TSubscribers> subscribers = FSubscribers.load();
    for (const Ref<IMessageDispatcher>& dispatcher : *subscribers) {
      if (FEnabled) dispatcher->PostMessage(message);
    }
  }

  bool GetEnabled() const override { return FEnabled; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  String GetOwnerID() const override { return Read(FOwnerID); }
  void SetOwnerID(StringView id) override { Write(FOwnerID, String(id)); }
  bool GetIncludeParentID() const override { return FIncludeParentID; }
  void SetIncludeParentID(bool include) override { FIncludeParentID = include; }
  TOnErrorMethod GetOnError() const override { return Read(FOnError); }
  void SetOnError(TOnErrorMethod onError) override { Write(FOnError, std::move(onError)); }

  void Subscribe(IMessageDispatcher& dispatcher) override {
    ChangeSubscribers([&](TSubscribers& list) {
      if (std::ranges::find(list, &dispatcher, &Ref<IMessageDispatcher>::Get) == list.end())
        list.push_back(Ref(&dispatcher));
    });
  }

  void UnSubscribe(IMessageDispatcher& dispatcher) override {
    ChangeSubscribers([&](TSubscribers& list) { std::erase(list, &dispatcher); });
  }

  bool HasSubscribers() const override { return !FSubscribers.load()->empty(); }

 private:
  using TSubscribers = std::vector<Ref<IMessageDispatcher>>;

  template <class Value>
  Value Read(const Value& field) const {
    const std::lock_guard lock(FLock);
    return field;
  }

  template <class Value>
  void Write(Value& field, Value value) {
    const std::lock_guard lock(FLock);
    std::swap(field, value);
  }

  void ChangeSubscribers(const std::function<void(TSubscribers&)>& change) {
    std::shared_ptr<const TSubscribers> former;  // outlives the lock, since destroying a dispatcher waits for it
    const std::lock_guard lock(FLock);
    auto changed = std::make_shared<TSubscribers>(*FSubscribers.load());
    change(*changed);
    former = FSubscribers.exchange(std::move(changed));
  }

  std::atomic<bool> FEnabled = true;
  std::atomic<bool> FIncludeParentID = false;
  mutable std::mutex FLock;
  String FOwnerID;
  TOnErrorMethod FOnError;
  /// Replaced under the lock, never changed, so that posting needs neither a copy of it nor the lock.
  std::atomic<std::shared_ptr<const TSubscribers>> FSubscribers = std::make_shared<const TSubscribers>();
};

}  // namespace

void IMessageChannel::HandleError(StringView message) const {
  if (const TOnErrorMethod onError = GetOnError()) onError(message);
}

Ref<IMessageChannel> TMessageChannelFactory::CreateChannel() { return New<TNorvikMessageChannel>(); }

}  // namespace Norvik::Core
