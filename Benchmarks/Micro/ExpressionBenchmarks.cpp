#include <benchmark/benchmark.h>

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// A namespace with X and as many other variables as the benchmark's argument says.
Ref<TVariableNamespace> MakeVariables(const benchmark::State& state) {
  const auto variables = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  variables->AddVariable({.Name = u"X", .DefaultValue = u"value"});
  for (int i = 0; i < state.range(0); ++i) variables->AddVariable({.Name = u"V" + IntToStr(i)});
  return variables;
}

void ExpandOneReference(benchmark::State& state) {
  const auto variables = MakeVariables(state);
  for (auto _ : state) benchmark::DoNotOptimize(TExpressionExpander::ExpandExpression(nullptr, variables, u"a%X%b"));
}
BENCHMARK(ExpandOneReference)->Arg(10)->Arg(10'000);

void SetOneVariable(benchmark::State& state) {
  const auto variables = MakeVariables(state);
  for (auto _ : state) variables->SetVariableValue(u"X", 1);
}
BENCHMARK(SetOneVariable)->Arg(10)->Arg(10'000);

}  // namespace
}  // namespace Norvik::Core
