#include <benchmark/benchmark.h>

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ScriptValues.h"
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

/// A script's run that sets as many variables as the argument says to paths made of the values of others, each of which
/// has a record, and finds that record by value: as many variables again are in scope, and the time should grow as the
/// argument does.
void ScriptSetsManyVariables(benchmark::State& state) {
  const auto variables = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  variables->AddVariable({.Name = u"Out", .Type = TVariableType::btString});
  const auto count = static_cast<int>(state.range(0));
  std::vector<String> names, values;
  for (int i = 0; i < count; ++i) {
    variables->AddVariable(
        {.Name = u"R" + IntToStr(i), .Type = TVariableType::btString, .DefaultValue = u"%Out%/etc/r" + IntToStr(i)});
    names.push_back(u"V" + IntToStr(i));
    values.push_back(u"/etc/r" + IntToStr(i) + u"/x");
    variables->AddVariable({.Name = names.back(), .Type = TVariableType::btString});
  }
  variables->ResetVariables();
  for ([[maybe_unused]] auto iteration : state) {
    const TScriptRun run;
    for (int i = 0; i < count; ++i) SetVariableFromScript(*variables, names[i], values[i]);
  }
  state.SetComplexityN(count);
}
BENCHMARK(ScriptSetsManyVariables)->Arg(1'000)->Arg(8'000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace Norvik::Core
