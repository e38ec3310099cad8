#include "Core/Stepping/Stepper.h"

#include "Core/Actions/ActionRunner.h"
#include "Core/Messaging/MainThread.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Stepping/RunnerApplication.h"

namespace Norvik::Core {
namespace {

using enum TStepperMessage;
using enum TTargetState;

constexpr size_t AnyDepth = SIZE_MAX;

}  // namespace

TSummaryState TStepper::GetSummaryState() const {
  const std::lock_guard lock(FLock);
  return Summarise(FState->Commands());
}

TSummaryState TStepper::Summarise(const TTargetRunnerState::TCommands& state) const {
  const TLevel* level = FLevels.empty() ? nullptr : &FLevels.back();
  const bool canSkipPause = state.CurrentActionCanSkipPause;  // also while a pause is pending
  return {.CanTerminateAction = level && level->Action && (level->CanTerminate || level->Scripts > 0 || canSkipPause),
          .CanSkipPauseInterval = canSkipPause,
          .CanPause = state.CanPause,
          .CanRun = state.CanRun,
          .CanStepOver = state.CanStepOver,
          .CanStepInto = state.CanStepInto,
          .CanStop = state.CanStop || state.IsPausing,
          .CanProcessCommands = true,
          .IsStopped = state.IsStopped,
          .IsRunning = state.IsRunning,
          .IsWaiting = state.IsPaused};
}

template <class Work>
void TStepper::Change(const Work& change) {
  const std::lock_guard lock(FLock);
  if constexpr (std::is_void_v<decltype(change())>) {
    change();
    if (OnStateChanged) Publish(FState->Commands());
  } else {
    const TTargetRunnerState::TCommands commands = change();
    if (OnStateChanged) Publish(commands);
  }
}

void TStepper::Publish(const TTargetRunnerState::TCommands& commands) {
  if (const TSummaryState summary = Summarise(commands); std::exchange(FPublished, summary) != summary)
    OnStateChanged(summary);
}

void TStepper::Send(TStepperMessage message) {
  switch (message) {
    case Run:
    case StepInto:
    case StepOver: return Resume(message);
    case Pause:
      return Change([&] {
        if (!FState->CanPause()) return;
        FState->SetTo(asPausing);
        FPauseDepth = AnyDepth;
      });
    case Stop:
      if (GetSummaryState().CanStop) Interrupt();
      return;
    case TStepperMessage::Terminate: return Terminate();
    case SkipPauseInterval:
      if (GetSummaryState().CanSkipPauseInterval) WithAction(&TActionRunner::SkipPause);
  }
}

void TStepper::Resume(TStepperMessage message) {
  bool startsBuild = false;
  Change([&] {
    if (!(message == Run ? FState->CanRun() : message == StepInto ? FState->CanStepInto() : FState->CanStepOver()))
      return;
    startsBuild = FState->GetIsStopped();
    FLastCommand = message;
    FPauseDepth = message == StepInto ? AnyDepth : message == StepOver ? FLevels.size() : 0;
    FState->SetTo(FPauseDepth == 0 ? asRunning : asStepping);
    FResumed.notify_all();
  });
  if (startsBuild && OnStartBuild) OnStartBuild();
}

void TStepper::MarkInterrupted() {
  Change([&] {
    FIsInterrupted = true;
    if (!FState->GetIsStopped()) FState->SetTo(asInteruptStopping);
    FResumed.notify_all();
  });
}

void TStepper::Interrupt() {
  MarkInterrupted();
  WithAction([](ICZAction& action) {
    try {
      action.StopSignalled();
    } catch (const std::exception&) {
      // The run ends all the same.
    }
  });
}

void TStepper::Terminate() {
  WithAction([this](ICZAction& action) {
    const auto engine = TCoreScripting::Provider().FindBusyEngine(&action);
    if (!engine && !action.GetCanTerminate()) return;
    FIsTerminated = true;
    MarkInterrupted();
    if (engine) engine->InterruptScript();
    if (action.GetCanTerminate()) action.TerminateAction();
  });
}

void TStepper::WithAction(const std::function<void(ICZAction&)>& request) {
  const std::lock_guard requesting(FRequestLock);
  std::unique_lock lock(FLock);
  const Ref<ICZAction> action = FLevels.empty() ? nullptr : FLevels.back().Action;
  lock.unlock();
  if (action) request(*action);
}

bool TStepper::IsSteppingInto() const {
  const std::lock_guard lock(FLock);
  return FLastCommand == StepInto;
}

Ref<IRunnerApplication> TStepper::OpenProject(const TOpenProjectRequest& request) {
  Ref<IRunnerApplication> instance;
  if (IncludeCallbacks.OnOpenProject)
    TMainThread::Synchronize([&] { instance = IncludeCallbacks.OnOpenProject(request); });
  return instance;
}

bool TStepper::ReleaseProject(IRunnerApplication& instance, IRunnerApplication& parent) {
  if (!IncludeCallbacks.OnReleaseProject) return false;
  bool isReleased = false;
  TMainThread::Synchronize([&] {
    isReleased = IncludeCallbacks.OnReleaseProject(instance.GetProjectFileName(), parent.GetProjectFileName());
  });
  return isReleased;
}

void TStepper::ProjectReady(IRunnerApplication& instance) {
  if (IncludeCallbacks.OnProjectReady) TMainThread::Synchronize([&] { IncludeCallbacks.OnProjectReady(instance); });
}

void TStepper::SetIdle(ICZAction* firstAction) {
  Change([&] {
    FIsInterrupted = FIsTerminated = false;
    FPauseDepth = 0;
    FState->SetTo(asStopped);
    FState->SetNextAction(firstAction);
  });
}

void TStepper::EnterTarget() {
  Change([&] {
    FLevels.emplace_back();
    FLevelCount = FLevels.size();
  });
}

void TStepper::LeaveTarget() {
  Change([&] {
    FLevels.pop_back();
    FLevelCount = FLevels.size();
    return FState->ChangeCurrentAction(FLevels.empty() ? nullptr : FLevels.back().Action.Get());
  });
}

bool TStepper::WantsPause() const { return FLevelCount <= FPauseDepth; }

void TStepper::PauseBefore(ICZAction& next, const std::function<void()>& announce) {
  Change([&] {
    FState->SetNextAction(&next);
    if (!IsInterrupted()) FState->SetTo(asPaused);
  });
  announce();
  std::unique_lock lock(FLock);
  FResumed.wait(lock, [&] { return !FState->GetIsPaused() || IsInterrupted(); });
}

void TStepper::EnterAction(ICZAction& action) {
  const size_t level = FLevels.size() - 1;
  TActionRunner::SetCanTerminateChanged(
      action, [this, level](bool can) { Change([&] { FLevels[level].CanTerminate = can; }); });
  const bool canTerminate = action.GetCanTerminate();
  Change([&] {
    FLevels[level] = {Ref(&action), canTerminate};
    return FState->ChangeCurrentAndNextAction(action);
  });
}

void TStepper::LeaveAction() {
  const std::lock_guard requesting(FRequestLock);
  TActionRunner::SetCanTerminateChanged(*FLevels.back().Action, nullptr);
  Change([&] {
    FLevels.back() = {};
    return FState->ChangeCurrentAction(nullptr);
  });
}

void TStepper::CountScripts(int change) {
  Change([&] {
    if (!FLevels.empty()) FLevels.back().Scripts = std::max(FLevels.back().Scripts + change, 0);
  });
}

void TStepper::SetCanSkipPause(bool canSkip) {
  Change([&] { FState->SetCurrentActionCanSkipPause(canSkip); });
}

}  // namespace Norvik::Core
