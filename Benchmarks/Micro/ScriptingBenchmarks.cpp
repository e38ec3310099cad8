#include <benchmark/benchmark.h>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"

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

/// Starts a process, and should take less than 50 milliseconds.
void OneLinePythonScript(benchmark::State& state) {
  InitCore();
  RegisterManagedScriptEngines();
  for ([[maybe_unused]] auto iteration : state) TScriptEngineLoan(u"Python", nullptr)->EvaluateScript({}, u"True", {});
}
BENCHMARK(OneLinePythonScript)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Norvik::Core
