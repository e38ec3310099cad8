/*
 * Cancelling sets the event and then runs the wake-ups, all under the lock that adding and
 * removing take. A new wake-up therefore either finds the token cancelled and runs at once, or is
 * listed before `Cancel` reads the list. The lock is recursive, so a wake-up may remove others.
 */
#include "Platform/Os/CancellationToken.h"

#include <algorithm>

namespace Norvik::Os {

TWakeUpOnCancel::TWakeUpOnCancel(const TCancellationToken& token, std::function<void()> wakeUp)
    : FToken(&token), FWakeUp(std::move(wakeUp)) {
  // The token keeps the address of this member, not a copy.
  FToken->AddWakeUp(FWakeUp);
}

TWakeUpOnCancel::~TWakeUpOnCancel() { FToken->RemoveWakeUp(FWakeUp); }

void TCancellationToken::Cancel() {
  const std::lock_guard guard(FWakeUpLock);
  FEvent.Set();
  // One wake-up may remove another.
  for (const auto* wakeUp : std::vector(FWakeUps)) {
    if (std::ranges::find(FWakeUps, wakeUp) != FWakeUps.end()) (*wakeUp)();
  }
}

void TCancellationToken::AddWakeUp(const std::function<void()>& wakeUp) const {
  const std::lock_guard guard(FWakeUpLock);
  if (IsCancelled()) wakeUp();
  FWakeUps.push_back(&wakeUp);
}

void TCancellationToken::RemoveWakeUp(const std::function<void()>& wakeUp) const {
  const std::lock_guard guard(FWakeUpLock);
  std::erase(FWakeUps, &wakeUp);
}

}  // namespace Norvik::Os
