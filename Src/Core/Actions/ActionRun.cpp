// One run of an action: its attempts, the pauses, and the requests that end them from another thread.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/OutputMonitor.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

Ref<ICZActionContext> TCZAction::GetActionContext() const {
  const std::lock_guard guard(FLock);
  return FRun ? FRun->Context : nullptr;
}

void TActionRunner::StartAction(ICZAction& action, ICZActionContext& context, TActionRunState& run) {
  action.StartAction(context, run);
}

void TActionRunner::EndAction(ICZAction& action, bool actionResult) { action.EndAction(actionResult); }

void TCZAction::StartAction(ICZActionContext& context, TActionRunState& run) {
  run.Context = Ref(&context);
  {
    const std::scoped_lock guard(FAnnouncementLock, FLock);
    FRun = &run;
  }
  SetActionStatus(bsReady);
  TActionRunner::SetRunCount(*this, FRunCount + 1);
  TActionRunner::ResetMonitors(*this);
}

void TCZAction::EndAction(bool /*actionResult*/) {
  // Waits for a request that is being announced, and keeps the next one from reaching a run that has ended.
  const std::scoped_lock guard(FAnnouncementLock, FLock);
  FRun = nullptr;
}

void TActionRunner::SetLogTitleChecked(ICZAction& action) {
  Assert(action.FRun != nullptr, u"The runner checks an action's log title only while the action runs");
  action.FRun->LogTitleChecked = true;
}

bool TActionRunner::DoExecute(ICZAction& action) {
  TActionRunState* run = nullptr;
  {
    const std::lock_guard guard(action.FLock);
    run = action.FRun;
    Assert(run != nullptr, u"An action executes only once its runner has started it");
    if (action.IsInterrupted()) return false;
    run->IsExecuting = true;
  }
  const Finally endExecution([&] {
    const std::lock_guard guard(action.FLock);
    run->IsExecuting = false;
    run->ExecuteEvent.reset();
  });
  try {
    return Run(action);
  } catch (const std::exception& error) {
    action.ReportError(u"An Unhandled Exception occured in Action : " + action.GetDescription());
    action.ReportError(ExceptionMessage(error));
    action.SetActionStatus(bsError);
    return false;
  }
}

bool TActionRunner::Run(ICZAction& action) {
  BeginRun(action);
  bool succeeded = RunWithRetries(action);
  if (!WriteLogToVariable(action) || action.IsStopSignalled()) succeeded = false;

  if (!succeeded) {
    action.SetActionStatus(action.FIgnoreFailure ? bsErrorIgnored : bsError);
  } else if (action.FStatus != bsSkipped && action.FStatus != bsCompletedSkipped) {
    action.SetActionStatus(bsCompleted);
  }
  return PauseAfterRun(action) && succeeded;
}

void TActionRunner::BeginRun(ICZAction& action) {
  const bool capturesLog = !action.SuppressStatusMessages && action.IsVariableDefined(action.LogToVariable);
  TActionRunState* run = nullptr;
  {
    const std::lock_guard guard(action.FLock);
    run = action.FRun;
    run->StatusStack.clear();
    if (capturesLog) run->LogBuffer.emplace();
    run->CapturesLog = capturesLog;
  }
  action.FCurrentActionListID = run->Context->GetCurrentActionListID();
  action.SetActionStatus(bsRunning);
  try {
    if (action.ExpandActionLogTitle && !std::exchange(run->LogTitleChecked, false)) {
      action.ExpandExpression(action.GetActionLogTitle());
    }
  } catch (const std::exception& error) {
    action.SendMessage(u"Expanding log title failed : " + ExceptionMessage(error), Warning);
  }
  if (action.LogActionProperties) action.DoLogActionProperties();
}

bool TActionRunner::RunWithRetries(ICZAction& action) {
  // The runner retries a Try action with its whole block, and keeps the count.
  if (action.GetActionType() == TCZActionType::atTryAction) return InternalExecute(action);

  action.FRetryCount = 0;
  while (!InternalExecute(action)) {
    if (action.IsInterrupted() || !IsRetryAllowed(action)) return false;
    action.SendMessage(Format(u"Retrying action (%u of %u)...", ++action.FRetryCount, action.MaxRetryAttempts),
                       Warning);
    if (action.Wait(action.RetryPauseInterval) != TWaitOutcome::Elapsed) return false;
    ResetMonitors(action);
  }
  return true;
}

bool TActionRunner::InternalExecute(ICZAction& action) {
  {
    const std::lock_guard guard(action.FLock);
    // A request that has just come must still reach this attempt.
    TActionRunState& run = *action.FRun;
    if (run.ExecuteEvent && !run.TerminateRequested) run.ExecuteEvent->Reset();
    action.FErrors.clear();
  }
  action.BeforeActionExecute();
  bool result = false;
  std::optional<String> failure;
  try {
    result = action.Execute();
  } catch (const EFailAction& error) {
    failure = error.Message();
  } catch (const std::exception&) {
    action.AfterExecute(false);
    throw;
  }
  action.AfterExecute(result);
  if (failure) action.SendMessage(*failure, Error);

  for (const Ref<TCZActionOutputMonitor>& monitor : action.OutputMonitors) {
    std::unique_lock guard(action.FLock);
    const TMonitorFindings findings = monitor->GetFindings();
    guard.unlock();
    result = monitor->GetResult(result, action, findings);
  }
  return result;
}

bool TActionRunner::IsRetryAllowed(ICZAction& action) {
  if (action.FRetryCount >= action.MaxRetryAttempts) return false;
  Variant allowRetry = true;
  TScriptOutcome outcome{};
  try {
    outcome = action.RunScriptEvent(u"OnRetry", {{u"CurrentRetry", static_cast<int32_t>(action.FRetryCount + 1)},
                                                 {u"AllowRetry", Variant::ReferenceTo(allowRetry)}});
  } catch (const std::exception& error) {
    throw Exception(u"Could not execute OnRetry script : " + ExceptionMessage(error));
  }
  if (outcome == TScriptOutcome::Failed) throw Exception(u"OnRetry script failed to compile.");
  return allowRetry.AsBoolean();
}

void TActionRunner::ResetMonitors(ICZAction& action) {
  if (action.OutputMonitors.empty()) return;
  const std::lock_guard guard(action.FLock);
  for (const Ref<TCZActionOutputMonitor>& monitor : action.OutputMonitors) monitor->Reset();
}

bool TActionRunner::WriteLogToVariable(ICZAction& action) {
  if (!std::exchange(action.FRun->CapturesLog, false)) return true;
  std::unique_lock guard(action.FLock);
  const std::optional<String> log = std::exchange(action.FRun->LogBuffer, {});
  guard.unlock();
  try {
    if (log && !action.LogToVariable.empty() && !action.SuppressStatusMessages) {
      action.SetVariableToText(action.LogToVariable, *log);
    }
    return true;
  } catch (const std::exception& error) {
    return action.Fail(u"Log to Variable failed : " + ExceptionMessage(error));
  }
}

bool TActionRunner::PauseAfterRun(ICZAction& action) {
  if (action.FStatus == bsError || action.FPauseInterval == 0) return true;
  TActionRunState& run = *action.FRun;
  const Ref<ICZActionContext> context = run.Context;
  {
    run.PauseSkipped = false;
    run.IsPausing = true;
    const Finally endPause([&] { run.IsPausing = false; });
    context->SendActionPausingMessage(action);
    action.WaitUntil(action.FPauseInterval, [&] { return run.PauseSkipped || action.IsInterrupted(); });
  }
  context->SendActionContinuingMessage(action);
  if (!run.TerminateRequested) return true;
  action.SendMessage(u"Action Terminated.", Error);
  action.SetActionStatus(bsError);
  return false;
}

void TCZAction::SetActionStatus(TCZActionStatus status) {
  FStatus = status;
  if (FMirror) FMirror->SetActionStatus(status);
}

void TActionRunner::SetRunCount(ICZAction& action, int count) {
  action.FRunCount = count;
  if (action.FMirror) SetRunCount(*action.FMirror, count);
}

bool TCZAction::GetHasChildErrors() const {
  return std::ranges::any_of(FChildren, [](const Ref<ICZAction>& child) {
    return child->GetActionStatus() == bsError || child->GetHasChildErrors();
  });
}

void TCZAction::ResetBuildStatus() {
  FRunCount = 0;
  FRetryCount = 0;
  FStatus = bsReady;
  FErrorCount = 0;
  FLastProgress = NoProgress;
  Filtered = false;
  SetErrors({});
  if (FMirror) FMirror->ResetBuildStatus();
  if (auto* stateful = dynamic_cast<ICZActionNeedsRuntimeReset*>(this)) stateful->Reset();
  for (const Ref<ICZAction>& child : FChildren) child->ResetBuildStatus();
}

void TActionRunner::ResetChildrenAtRuntime(ICZAction& action, TResetSelf resetSelf) {
  auto* stateful = dynamic_cast<ICZActionNeedsRuntimeReset*>(&action);
  if (stateful && resetSelf == TResetSelf::Yes) stateful->Reset();
  for (const Ref<ICZAction>& child : action.FChildren) ResetChildrenAtRuntime(*child, TResetSelf::Yes);
}

bool TCZAction::IsStopSignalled() const {
  const std::lock_guard guard(FLock);
  return FRun && FRun->StopSignalled;
}

bool TCZAction::IsTerminateRequested() const {
  const std::lock_guard guard(FLock);
  return FRun && FRun->TerminateRequested;
}

bool TCZAction::IsPausing() const {
  const std::lock_guard guard(FLock);
  return FRun && FRun->IsPausing;
}

// A request holds the announcement lock throughout, so that the run it reaches is still there when it logs.
void TCZAction::StopSignalled() {
  const std::lock_guard announcing(FAnnouncementLock);
  {
    const std::lock_guard guard(FLock);
    if (!FRun) return;
    FRun->StopSignalled = true;
  }
  Wake();
  ReportError(u"Stop signalled.");
}

void TCZAction::TerminateAction() {
  const std::lock_guard announcing(FAnnouncementLock);
  bool wasRequested = false;
  {
    const std::lock_guard guard(FLock);
    if (!FRun) return;
    wasRequested = FRun->TerminateRequested.exchange(true);
    SignalExecuteEvent();
  }
  Wake();
  // A stop, the host and an output monitor may each ask; the log says it once a run.
  if (!wasRequested) ReportError(u"Terminating...");
}

void TCZAction::AwaitAnnouncements() const { const std::lock_guard announcing(FAnnouncementLock); }

void TActionRunner::SkipPause(ICZAction& action) {
  const std::lock_guard announcing(action.FAnnouncementLock);
  {
    const std::lock_guard guard(action.FLock);
    if (!action.FRun) return;
    action.FRun->PauseSkipped = true;
  }
  action.Wake();
}

void TCZAction::SetCanTerminate(bool canTerminate) {
  if (FCanTerminate.exchange(canTerminate) == canTerminate) return;
  if (const TCanTerminateChangedCallback callback = TActionRunner::GetCanTerminateChanged(*this)) {
    callback(canTerminate);
  }
}

TCanTerminateChangedCallback TActionRunner::GetCanTerminateChanged(const ICZAction& action) {
  const std::lock_guard guard(action.FLock);
  return action.FRun ? action.FRun->CanTerminateChanged : nullptr;
}

void TActionRunner::SetCanTerminateChanged(ICZAction& action, TCanTerminateChangedCallback callback) {
  const std::lock_guard guard(action.FLock);
  if (action.FRun) action.FRun->CanTerminateChanged = std::move(callback);
}

TWaitOutcome TCZAction::Wait(uint32_t milliseconds) {
  WaitUntil(milliseconds, [&] { return IsInterrupted(); });
  if (IsTerminateRequested()) return TWaitOutcome::Terminated;
  return IsStopSignalled() ? TWaitOutcome::Stopped : TWaitOutcome::Elapsed;
}

void TCZAction::Sleep(uint32_t milliseconds) {
  WaitUntil(milliseconds, [] { return false; });
}

void TCZAction::WaitUntil(uint32_t milliseconds, const std::function<bool()>& isDone) {
  // Only the thread that runs the action waits, so the run outlasts the wait; outside a run nothing can end it early.
  TActionRunState idle;
  TActionRunState& run = FRun ? *FRun : idle;
  std::unique_lock lock(run.WakeLock);
  const bool wasWoken = Os::WaitUntil(run.WakeSignal, lock, Os::TMilliSeconds(milliseconds), isDone);
  lock.unlock();
  if (wasWoken) AwaitAnnouncements();
}

/// Under the announcement lock, which keeps the run.
void TCZAction::Wake() {
  TActionRunState* run = nullptr;
  {
    const std::lock_guard guard(FLock);
    run = FRun;
  }
  if (!run) return;
  const std::lock_guard guard(run->WakeLock);
  run->WakeSignal.notify_all();
}

Os::TEvent& TCZAction::GetExecuteEvent() {
  const std::lock_guard guard(FLock);
  Assert(FRun != nullptr, u"An action waits on its execute event only while it runs");
  if (!FRun->ExecuteEvent) FRun->ExecuteEvent = std::make_unique<Os::TEvent>(Os::TEvent::TReset::Automatic);
  return *FRun->ExecuteEvent;
}

void TCZAction::SignalExecuteEvent() {
  const std::lock_guard guard(FLock);
  if (FRun && FRun->IsExecuting) GetExecuteEvent().Set();
}

}  // namespace Norvik::Core
