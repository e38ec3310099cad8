#include "Core/Project/SteppingState.h"

#include "Core/Actions/ActionRunner.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

using enum TTargetState;
using enum TCZActionType;

bool TSteppingTargetState::GetIsDebugging() const {
  const TTargetState state = GetRunState();
  return state == asPaused || state == asStepping || state == asRunning;
}

bool TSteppingTargetState::GetIsFinished() const {
  const TTargetState state = GetRunState();
  return state == asInteruptStopping || state == asInteruptStopped;
}

bool TSteppingTargetState::GetRunResult() const {
  const std::lock_guard lock(FStateLock);
  return FRunResult && FBuildStoppedResult;
}

void TSteppingTargetState::Reset() {
  const std::lock_guard lock(FStateLock);
  FRunState = asStopped;
  FBuildStopped = false;
  FBuildStoppedResult = true;
}

void TSteppingTargetState::ResetBuildStatus() {
  const std::lock_guard lock(FStateLock);
  FBuildStopped = false;
  FCanTerminate = false;
}

void TSteppingTargetState::ResetErrors() {
  const std::lock_guard lock(FStateLock);
  FErrorMsgs.clear();
  FErrorActionDesc.clear();
}

void TSteppingTargetState::SendStateUpdate() {
  std::unique_lock lock(FStateLock);
  if (FCallingDoOnStateChange || !FOnStateChanged) return;
  const TOnSteppingStateChanged callback = FOnStateChanged;
  FCallingDoOnStateChange = true;
  lock.unlock();

  const Finally done([&] { Write(FCallingDoOnStateChange, false); });
  callback(*this);
}

void TSteppingTargetState::Assign(const TSteppingTargetState& source) {
  FRunState = source.FRunState;
  FBuildStopped = source.FBuildStopped;
  FBuildStoppedResult = source.FBuildStoppedResult;
  FCanTerminate = source.FCanTerminate;
}

TTargetRunnerState::TActionFacts TTargetRunnerState::FactsOf(ICZAction* action) {
  if (!action) return {};
  const auto engine = TCoreScripting::Provider().FindBusyEngine(action);
  return {.Exists = true,
          .Type = action->GetActionType(),
          .CanTerminate = action->GetCanTerminate(),
          .EngineIsRunning = engine && engine->IsRunning()};
}

TTargetRunnerState::TCommands TTargetRunnerState::ChangeCurrentAction(ICZAction* action) {
  const TActionFacts facts = FactsOf(action);
  const bool canSkipPause = action && TActionRunner::CanSkipPause(*action);
  const std::lock_guard lock(FStateLock);
  FCurrent = facts;
  FCurrentActionCanSkipPause = canSkipPause;
  return CommandsHeld();
}

TTargetRunnerState::TCommands TTargetRunnerState::ChangeCurrentAndNextAction(ICZAction& action) {
  const TActionFacts facts = FactsOf(&action);
  const bool canSkipPause = TActionRunner::CanSkipPause(action);
  const std::lock_guard lock(FStateLock);
  FCurrent = FNext = facts;
  FCurrentActionCanSkipPause = canSkipPause;
  return CommandsHeld();
}

bool TTargetRunnerState::GetIsFinished() const {
  const std::lock_guard lock(FStateLock);
  return TSteppingTargetState::GetIsFinished() || !FNext.Exists;
}

bool TTargetRunnerState::CanRun() const {
  const TTargetState state = GetRunState();
  return state == asStopped || state == asPaused;
}

bool TTargetRunnerState::CanStepOver() const {
  const std::lock_guard lock(FStateLock);
  return CanRun() && FNext.Exists;
}

bool TTargetRunnerState::CanStepInto() const {
  const std::lock_guard lock(FStateLock);
  return CanStepOver() &&
         (FNext.Type == atAsyncAction || FNext.Type == atRunActionListAction || FNext.Type == atIncludeProjectAction);
}

bool TTargetRunnerState::CanPause() const {
  const std::lock_guard lock(FStateLock);
  return IsExecuting() && Foremost().Type != atAsyncAction;
}

bool TTargetRunnerState::CanTerminateAction() const {
  const std::lock_guard lock(FStateLock);
  return GetCanTerminate() && (Foremost().CanTerminate || Foremost().EngineIsRunning);
}

bool TTargetRunnerState::CanSkipPauseInterval() const {
  const std::lock_guard lock(FStateLock);
  return IsExecuting() && FNext.Exists && FCurrentActionCanSkipPause;
}

TTargetRunnerState::TCommands TTargetRunnerState::Commands() const {
  const std::lock_guard lock(FStateLock);
  return CommandsHeld();
}

TTargetRunnerState::TCommands TTargetRunnerState::CommandsHeld() const {
  const TTargetState state = RunStateHeld();
  const bool canRun = state == asStopped || state == asPaused;
  const bool isExecuting = state == asStepping || state == asRunning;
  const TCZActionType next = FNext.Type;
  return {.CanPause = isExecuting && Foremost().Type != atAsyncAction,
          .CanRun = canRun,
          .CanStepOver = canRun && FNext.Exists,
          .CanStepInto = canRun && FNext.Exists &&
                         (next == atAsyncAction || next == atRunActionListAction || next == atIncludeProjectAction),
          .CanStop = state == asPaused || isExecuting,
          .IsPausing = state == asPausing,
          .IsStopped = state == asStopped,
          .IsRunning = state == asRunning,
          .IsPaused = state == asPaused,
          .CurrentActionCanSkipPause = FCurrentActionCanSkipPause};
}

Ref<ISteppingTargetState> TTargetRunnerState::Clone() const {
  const auto copy = New<TTargetRunnerState>();
  const std::lock_guard lock(FStateLock);
  copy->Assign(*this);
  copy->FCurrent = FCurrent;
  copy->FNext = {.Exists = FNext.Exists, .Type = FNext.Type};
  copy->FCurrentActionCanSkipPause = FCurrentActionCanSkipPause;
  return copy;
}

}  // namespace Norvik::Core
