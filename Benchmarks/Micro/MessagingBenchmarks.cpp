#include <benchmark/benchmark.h>

#include <thread>

#include "Core/Messaging/Dispatcher.h"

namespace Norvik::Core {
namespace {

/// Should take under a second. The poster is a worker, as in a build, so it is held back when the subscriber lags.
void MillionMessages(benchmark::State& state) {
  constexpr int count = 1'000'000;
  int64_t received = 0;
  TMessageTarget target;
  target.On<TMessage>([&](const TMessage&) { ++received; }, 1);
  const Ref<IMessageChannel> channel = New<TMessageChannel>();
  const Ref<IMessageDispatcher> dispatcher = New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread);
  dispatcher->SetTarget(&target);
  dispatcher->SetChannel(channel);

  for ([[maybe_unused]] auto round : state) {
    const std::jthread poster([&] {
      for (int i = 0; i < count; ++i) channel->Send(TMessage{1});
      dispatcher->WaitUntilDelivered();
    });
  }
  state.SetItemsProcessed(received);
}
BENCHMARK(MillionMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Norvik::Core
