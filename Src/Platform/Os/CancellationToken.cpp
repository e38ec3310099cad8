#include "Platform/Os/CancellationToken.h"

#include <algorithm>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Os {

TWakeUpOnCancel::TWakeUpOnCancel(ICancellationToken& token, std::function<void()> wakeUp)
    : FToken(&token), FWakeUp(std::move(wakeUp)) {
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

void TCancellationToken::AddWakeUp(const std::function<void()>& wakeUp) {
  const std::lock_guard guard(FWakeUpLock);
  if (IsCancelled()) wakeUp();
  FWakeUps.push_back(&wakeUp);
}

void TCancellationToken::RemoveWakeUp(const std::function<void()>& wakeUp) {
  const std::lock_guard guard(FWakeUpLock);
  std::erase(FWakeUps, &wakeUp);
}

constinit std::atomic<Ref<TCancellationTokenBase> (*)()> TCancellationTokenSourceFactory::FNewToken =
    &NewToken<TCancellationToken>;

Ref<ICancellationTokenSource> TCancellationTokenSourceFactory::Create() {
  const Ref<TCancellationTokenBase> token = FNewToken.load()();
  if (!token.As<ICancellationToken>()) {
    throw Exception(u"Registered Token class does not implement required interface ICancellationToken");
  }
  Ref<ICancellationTokenManage> managed = token.As<ICancellationTokenManage>();
  if (!managed) {
    throw Exception(u"Registered Token class does not implement required interface ICancellationTokenManage");
  }
  return New<TCancellationTokenSource>(std::move(managed));
}

}  // namespace Norvik::Os
