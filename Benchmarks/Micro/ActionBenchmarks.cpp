// Adding and walking siblings takes time in proportion to their number.

#include <benchmark/benchmark.h>

#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/RootAction.h"

namespace Norvik::Core {
namespace {

// Builds and walks the siblings inside the timed loop, so both costs count. The walk ends when
// GetNextAction returns null. The items counted are siblings, so an equal rate at 1,000 and at
// 100,000 shows linear time.
void AddAndWalkSiblings(benchmark::State& state) {
  for (auto _ : state) {
    const auto root = New<TRootAction>();
    for (int64_t count = 0; count < state.range(0); ++count) New<TCZAction>()->SetParent(root);
    for (Ref<ICZAction> action = TActionRunner::GetNextAction(*root, *root); action;) {
      action = TActionRunner::GetNextAction(*action, *action);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddAndWalkSiblings)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Core
