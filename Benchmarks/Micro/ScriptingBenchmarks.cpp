#include <benchmark/benchmark.h>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// With the loan of its engine. Should take less than a millisecond in JavaScript, and a fifth of that in VBScript.
void OneLineBeforeScript(benchmark::State& state, StringView language) {
  InitCore();
  const auto action = New<TCZAction>();
  action->GetScriptByName(u"BeforeAction")->SetScript(u"SkipAction = true");
  for ([[maybe_unused]] auto iteration : state) {
    Variant result;
    String error;
    if (!TScriptEngineLoan(language, action)->ExecuteScript(u"BeforeAction", result, {}, error)) {
      return state.SkipWithError(ToUtf8(error).c_str());
    }
  }
}
BENCHMARK_CAPTURE(OneLineBeforeScript, JavaScript, u"JavaScript");
BENCHMARK_CAPTURE(OneLineBeforeScript, VBScript, u"VBScript");

/// A JavaScript loop that sets as many variables as the argument says to paths made of one of a hundred values in
/// scope that have a record, so that each set finds that record by value. The time should grow as the argument does.
void ScriptSetsManyVariables(benchmark::State& state) {
  InitCore();
  const auto action = New<TCZAction>();
  const Ref<TVariableNamespace> variables = action->GetVariableNameSpace();
  variables->AddVariable({.Name = u"Out", .Type = TVariableType::btString});
  for (int i = 0; i < 100; ++i) {
    const String name = u"R" + IntToStr(i);
    variables->AddVariable({.Name = name, .Type = TVariableType::btString});
    const Os::TTracedText value = TExpressionExpander::ExpandTraced(nullptr, variables, u"%Out%/etc/r" + IntToStr(i));
    variables->SetVariableValue(name, value.Text(), value.Trace());
  }
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) variables->AddVariable({.Name = u"V" + IntToStr(i), .Type = TVariableType::btString});
  action->GetScriptByName(u"BeforeAction")
      ->SetScript(u"for (var i = 0; i < " + IntToStr(count) + u"; ++i) WScript.SetVariable('V' + i, R7 + '/' + i)");
  for ([[maybe_unused]] auto iteration : state) {
    Variant result;
    String error;
    if (!TScriptEngineLoan(u"JavaScript", action)->ExecuteScript(u"BeforeAction", result, {}, error)) {
      return state.SkipWithError(ToUtf8(error).c_str());
    }
  }
  state.SetComplexityN(count);
}
BENCHMARK(ScriptSetsManyVariables)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

/// Starts a process, and should take less than 50 milliseconds.
void OneLinePythonScript(benchmark::State& state) {
  InitCore();
  RegisterManagedScriptEngines();
  for ([[maybe_unused]] auto iteration : state) TScriptEngineLoan(u"Python", nullptr)->EvaluateScript({}, u"True", {});
}
BENCHMARK(OneLinePythonScript)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Core
