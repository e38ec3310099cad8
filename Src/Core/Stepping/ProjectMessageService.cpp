/*
 * Keeps the subscribers in one list under a recursive lock and calls the matching ones on the
 * sender's thread.
 */
#include "Core/Stepping/ProjectMessageService.h"

#include <algorithm>

namespace Norvik::Core {

bool TProjectMessageService::SubScribe(IProjectRunnerMessageSubscriber& subscriber, uint32_t mask) {
  const std::lock_guard lock(FLock);
  if (std::ranges::any_of(FSubscriptions, [&](const TSubscription& each) { return each.Subscriber == &subscriber; }))
    return false;
  FSubscriptions.push_back({Ref(&subscriber), mask});
  return true;
}

void TProjectMessageService::UnSubScribe(const IProjectRunnerMessageSubscriber& subscriber) {
  const std::lock_guard lock(FLock);
  std::erase_if(FSubscriptions, [&](const TSubscription& each) { return each.Subscriber == &subscriber; });
}

void TProjectMessageService::SendProjectMessage(const TMessage& message) {
  Assert(message.MsgID >= TProjectStartedMessage::Id);
  const std::lock_guard lock(FLock);
  // The copy keeps the loop valid when a `Dispatch` changes the list; a subscriber removed
  // meanwhile still gets this message.
  for (const auto& [subscriber, mask] : std::vector(FSubscriptions)) {
    // Mask 0x501 lets 0x501 through but not 0x502, as 0x502 & 0x501 is 0x500.
    if (mask == 0 || (message.MsgID & mask) == message.MsgID) subscriber->Dispatch(message);
  }
}

IProjectRunnerMessageService& ProjectRunnerMessageService() {
  static TProjectMessageService service;
  return service;
}

}  // namespace Norvik::Core
