// The runner's side of one action: its variables, condition, scripts and result.

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/ActionScript.h"
#include "Core/DotNet/CLRHost.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Stepping/ErrorCounters.h"
#include "Core/Stepping/TargetRunner.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using enum TCZActionStatus;
using enum TCZActionType;
using enum TStatusTag;

// The counters are variables that the action can see, so it must have a namespace.
void IncrementCounters(ICZAction& action, std::initializer_list<StringView> names) {
  for (const StringView name : names) AddToErrorCounter(*action.GetVariableNameSpace(), name, 1);
}

/// The result with which an action that has just executed stops the build, if it does.
std::optional<bool> StopResultOf(ICZAction& action, bool result, TCastCache<INestedRunAction>& nestedRuns) {
  // A Stop action that succeeds stops the build as successful, and one that fails stops it as
  // failed.
  if (action.GetActionType() == atStopAction) return result;
  const auto* nested = nestedRuns.Cast(action);
  // An included project that ignores failures does not stop this build, even if it was stopped
  // itself.
  if (!nested || (action.GetActionType() == atIncludeProjectAction && action.GetIgnoreFailure())) return std::nullopt;
  const std::optional<bool> stopResult = nested->GetBuildStoppedResult();
  // For another nested run that ignores failures, a stop with false becomes a stop with true; no
  // stop stays no stop.
  return stopResult && action.GetIgnoreFailure() ? true : stopResult;
}

}  // namespace

TTargetRunner::TStep TTargetRunner::Perform(ICZAction& action, TActionRunState& run) {
  // Kept until the start is posted, so that the log shows the message under the action that it
  // belongs to.
  std::optional<String> variablesError;
  try {
    // Precedes the start record, whose title may be expanded from these variables.
    action.ResetLocalVariables();
  } catch (const std::exception& error) {
    variablesError = ExceptionMessage(error);
  }
  TActionRunner::StartAction(action, *this, run);
  PostActionStart(action);

  FScope.Stepper->EnterAction(action);
  const Finally leave([this] { FScope.Stepper->LeaveAction(); });
  if (variablesError) action.SendMessage(u"Error in Action Local variables : " + *variablesError, Error);
  // A failed reset is treated like a condition that could not be evaluated: the action does not
  // run.
  const std::optional<bool> isWanted = variablesError ? std::nullopt : CheckCondition(action);
  if (!isWanted) {
    action.SetActionStatus(bsError);
    // Returned before failures are ignored below, so the result stays false even for an action
    // that ignores them.
    return {TStep::TVerdict::Fatal};
  }

  // A comment is skipped too, but only after its condition was evaluated and logged.
  TStep step = *isWanted && !action.IsComment() ? ExecuteWithScripts(action) : TStep{TStep::TVerdict::Skipped};
  // An action that ignores failures reports success, also when it was skipped.
  step.ActionResult |= action.GetIgnoreFailure();
  // A script may have set the action to completed while skipping it; ChooseNext deals with that
  // pairing.
  if (step.Verdict == TStep::TVerdict::Skipped && action.GetActionStatus() != bsCompleted)
    action.SetActionStatus(bsSkipped);
  return step;
}

std::optional<bool> TTargetRunner::CheckCondition(ICZAction& action) {
  if (!action.ActionHasCondition()) return true;
  const Ref<TBuildScript> script = action.GetCondition();
  const bool logs = !action.SuppressStatusMessages;
  // The group calls are guarded by hand, because suppression applies to the plain messages only.
  if (logs)
    action.StartMessageGroup(u"Execute Condition (" + script->ScriptLanguage + u")",
                             TMessageGroupType::gtExecuteCondition);
  action.SendMessage(u"Condition : " + script->GetScript());

  try {
    // Inside the try, so an engine that cannot be loaded counts as a condition that could not be
    // evaluated.
    const TScriptEngineLoan engine(script->ScriptLanguage, &action);
    // Off for conditions whatever the run's debugger setting, which ExecuteScript does follow.
    engine->DisableDebugger = true;
    const bool holds = WithEngine(*engine, [&] { return engine->Evaluate(script->Name); });
    action.SendMessage(holds ? u"Condition evaluated to True" : u"Action Skipped because Condition evaluated to False",
                       holds ? Success : Information);
    if (logs) action.EndMessageGroup(Information);
    return holds;
  } catch (const std::exception& error) {
    action.SendMessage(u"Error In Execute Condition (" + script->ScriptLanguage + u") " + action.GetDescription() +
                           u" : " + ExceptionMessage(error),
                       Error);
    // The group is closed on this path as well, or its name would stay on the stack and the next
    // group to end would take it.
    if (logs) action.EndMessageGroup();
    return std::nullopt;
  }
}

TTargetRunner::TStep TTargetRunner::ExecuteWithScripts(ICZAction& action) {
  using enum TStep::TVerdict;
  // Handed to the script by reference, so what the script assigns to SkipAction is read back
  // below.
  Variant skip = false;
  const bool mayExecute =
      !action.HasScriptText(u"BeforeAction") ||
      action.RunScriptEvent(u"BeforeAction", {{u"SkipAction", Variant::ReferenceTo(skip)}}) != TScriptOutcome::Failed;
  // A failed script does not return here. The action counts as failed without having run, and
  // still gets its AfterAction script, its counters and its chance to be ignored.
  if (!mayExecute) {
    action.SetActionStatus(bsError);
    action.SendMessage(u"Error in BeforeScript : " + action.GetScriptByName(u"BeforeAction")->ScriptLanguage +
                           u", This Action did not execute.",
                       Error);
  } else if (skip.AsBoolean() || FScope.Stepper->IsInterrupted()) {
    return {Skipped};
  }

  TStep step{.ActionResult = mayExecute && TActionRunner::DoExecute(action)};
  if (mayExecute) step.StopResult = StopResultOf(action, step.ActionResult, FNestedRuns);
  // A nested run that stopped with false blocks going on even if the action itself succeeded; a
  // stop with true does not, and travels on in StopResult.
  bool goOn = step.ActionResult && step.StopResult.value_or(true);
  goOn |= action.GetIgnoreFailure();
  if (!FScope.Stepper->IsInterrupted()) RunAfterScript(action, step.ActionResult, goOn);

  // Runs after the AfterAction script, whose verdict is the one counted. An ignored failure raises
  // all four counters by one, a failure that halts the run only the last two.
  if (!step.ActionResult && goOn) IncrementCounters(action, {u"CZIGNOREDERRORS", u"CZIGNOREDBUILDERRORS"});
  if (!step.ActionResult) IncrementCounters(action, {u"CZERRORCOUNT", u"CZBUILDERRORS"});
  if (!goOn) {
    action.SetActionStatus(bsError);
    step.Verdict = action.GetIsErrorFatal() ? Fatal : Failed;
    return step;
  }
  // Reached only when the run goes on; a failed action saves nothing.
  action.SaveDynamicProperties();
  if (!step.ActionResult) action.SetActionStatus(bsErrorIgnored);
  // For an action that failed but whose AfterAction script set the result to true: its status
  // still says error and is corrected here.
  if (action.GetActionStatus() == bsError) action.SetActionStatus(bsCompleted);
  return step;
}

void TTargetRunner::RunAfterScript(ICZAction& action, bool& actionResult, bool& goOn) {
  if (!action.HasScriptText(u"AfterAction")) return;
  // The script works on copies, so what it wrote before failing is dropped.
  Variant result = actionResult, shallContinue = goOn;
  const TScriptOutcome outcome = action.RunScriptEvent(
      u"AfterAction",
      {{u"ActionResult", Variant::ReferenceTo(result)}, {u"Continue", Variant::ReferenceTo(shallContinue)}});
  if (outcome != TScriptOutcome::Failed) {
    actionResult = result.AsBoolean();
    goOn = shallContinue.AsBoolean();
    return;
  }

  const String rule(54, u'-');
  action.SendMessage(rule);
  action.SendMessage(u"Error in AfterScript : " + action.GetScriptByName(u"AfterAction")->ScriptLanguage, Error);
  action.SendMessage(actionResult
                         ? u"This Action did execute successfully however an error occurred in the AfterAction script."
                         : u"This Action did execute but failed, and an error occurred in the AfterAction Script.");
  action.SendMessage(rule);
  // A broken AfterAction script makes even a successful action fail, and the run goes on only if
  // the action ignores failures.
  actionResult = false;
  goOn = action.GetIgnoreFailure();
}

bool TTargetRunner::ExecuteScript(ICZAction& action, StringView scriptName, Variant& result) {
  const Ref<TBuildScript> script = action.GetScriptByName(scriptName);
  Assert(script, u"Invalid ScriptName in TTargetRunner.ExecuteScript");
  // A script without text counts as run, and leaves the result untouched.
  if (!script->HasText()) return true;

  StringView heading = u"Error loading Script Engine : ";
  try {
    const TScriptEngineLoan engine(script->ScriptLanguage, &action);
    engine->DisableDebugger = !FScope.ScriptDebuggerEnable;
    // Changed once the engine is there, so the handlers below say whether loading or running went
    // wrong.
    heading = u"Error Executing Script : ";
    // The project's shared script in the same language is handed to the engine along with this
    // one.
    const String globalScript = FScope.Project->GetProjectGlobalScript(script->ScriptLanguage)->Script;
    String errorText;
    if (WithEngine(*engine, [&] { return engine->ExecuteScript(scriptName, result, globalScript, errorText); }))
      return true;
    // A script that fails without throwing leaves its text, masked, in the run state.
    if (!errorText.empty()) FScope.Stepper->GetStepState().SetErrorMsgs(MaskSecrets(action, errorText));
    return false;
  } catch (const ECLRException& error) {
    return action.Fail(heading + error.Message() + LineBreak + error.StackTrace);
  } catch (const std::exception& error) {
    return action.Fail(heading + ExceptionMessage(error));
  }
}

bool TTargetRunner::WithEngine(TCZScriptEngine& engine, const std::function<bool()>& work) {
  // Counted before the check below, so a request to terminate cannot fall between the two. The
  // guard takes the count back even if the work throws.
  FScope.Stepper->CountScripts(+1);
  const Finally done([this] { FScope.Stepper->CountScripts(-1); });
  // A request that came before the engine was borrowed has not reached it.
  if (FScope.Stepper->IsTerminated()) engine.InterruptScript();
  return work();
}

}  // namespace Norvik::Core
