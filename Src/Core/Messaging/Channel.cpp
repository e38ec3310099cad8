/*
 * Passes posted records on to the subscribed dispatchers. A post walks a snapshot of the list,
 * while a change copies the list, edits the copy and swaps it in, so a dispatcher removed during a
 * post may still get that record.
 */
#include "Core/Messaging/Channel.h"

#include <algorithm>

#include "Core/Messaging/Dispatcher.h"
#include "Core/Messaging/MessagingControl.h"

namespace Norvik::Core {

void IMessageChannel::HandleError(StringView message) const {
  if (const TOnErrorMethod onError = GetOnError()) onError(message);
}

void TMessageChannel::PostMessage(const IMessage& message) {
  if (!FEnabled) return;
  // The wait comes before the list is read, so that subscribers who changed meanwhile are taken
  // into account.
  TMessagingControl::PushbackIfNeeded();
  const std::shared_ptr<const TSubscribers> subscribers = FSubscribers.load();
  for (const Ref<IMessageDispatcher>& dispatcher : *subscribers) {
    // Checked again each time, so disabling the channel halfway spares the remaining dispatchers.
    if (FEnabled) dispatcher->PostMessage(message);
  }
}

void TMessageChannel::Subscribe(IMessageDispatcher& dispatcher) {
  ChangeSubscribers([&](TSubscribers& list) {
    // Subscribing twice leaves one entry, so no record is delivered twice.
    if (std::ranges::find(list, &dispatcher, &Ref<IMessageDispatcher>::Get) == list.end())
      list.push_back(Ref(&dispatcher));
  });
}

void TMessageChannel::UnSubscribe(IMessageDispatcher& dispatcher) {
  ChangeSubscribers([&](TSubscribers& list) { std::erase(list, &dispatcher); });
}

void TMessageChannel::ChangeSubscribers(const std::function<void(TSubscribers&)>& change) {
  std::shared_ptr<const TSubscribers> former;  // outlives the lock, since destroying a dispatcher waits for it
  const std::lock_guard lock(FLock);
  auto changed = std::make_shared<TSubscribers>(*FSubscribers.load());
  change(*changed);
  former = FSubscribers.exchange(std::move(changed));
}

}  // namespace Norvik::Core
