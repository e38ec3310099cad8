// One run of an action: its attempts, the pauses, and the requests that end them from another thread.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionRunState.h"
#include "Core/Actions/OutputMonitor.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

Ref<ICZActionContext> TCZAction::GetActionContext() const {
  const std::lock_guard guard(FLock);
  return FRun ? FRun->Context : nullptr;
}

void TCZAction::StartAction(ICZActionContext& context, TActionRunState& run) {
  run.Context = Ref(&context);
  {
    const std::scoped_lock guard(FAnnouncementLock, FLock);
    FRun = &run;
  }
  SetActionStatus(bsReady);
  SetRunCount(FRunCount + 1);
  ResetMonitors();
}

void TCZAction::EndAction(bool /*actionResult*/) {
  // Waits for a request that is being announced, and keeps the next one from reaching a run that has ended.
  const std::scoped_lock guard(FAnnouncementLock, FLock);
  FRun = nullptr;
}

void TCZAction::SetLogTitleChecked() {
  Assert(FRun != nullptr, u"The runner checks an action's log title only while the action runs");
  FRun->LogTitleChecked = true;
}

bool TCZAction::DoExecute() {
  TActionRunState* run = nullptr;
  {
    const std::lock_guard guard(FLock);
    run = FRun;
    Assert(run != nullptr, u"An action executes only once its runner has started it");
    if (IsInterrupted()) return false;
    run->IsExecuting = true;
  }
  const Finally endExecution([&] {
    const std::lock_guard guard(FLock);
    run->IsExecuting = false;
    run->ExecuteEvent.reset();
  });
  try {
    return Run();
  } catch (const std::exception& error) {
    ReportError(u"An Unhandled Exception occured in Action : " + GetDescription());
    ReportError(ExceptionMessage(error));
    SetActionStatus(bsError);
    return false;
  }
}

bool TCZAction::Run() {
  BeginRun();
  bool succeeded = RunWithRetries();
  if (!WriteLogToVariable() || IsStopSignalled()) succeeded = false;

  if (!succeeded) {
    SetActionStatus(FIgnoreFailure ? bsErrorIgnored : bsError);
  } else if (FStatus != bsSkipped && FStatus != bsCompletedSkipped) {
    SetActionStatus(bsCompleted);
  }
  return PauseAfterRun() && succeeded;
}

void TCZAction::BeginRun() {
  const bool capturesLog = !SuppressStatusMessages && IsVariableDefined(LogToVariable);
  TActionRunState* run = nullptr;
  {
    const std::lock_guard guard(FLock);
    run = FRun;
    run->StatusStack.clear();
    if (capturesLog) run->LogBuffer.emplace();
    run->CapturesLog = capturesLog;
  }
  FCurrentActionListID = run->Context->GetCurrentActionListID();
  SetActionStatus(bsRunning);
  try {
    if (ExpandActionLogTitle && !std::exchange(run->LogTitleChecked, false)) ExpandExpression(GetActionLogTitle());
  } catch (const std::exception& error) {
    SendMessage(u"Expanding log title failed : " + ExceptionMessage(error), Warning);
  }
  if (LogActionProperties) DoLogActionProperties();
}

bool TCZAction::RunWithRetries() {
  // The runner retries a Try action with its whole block, and keeps the count.
  if (GetActionType() == TCZActionType::atTryAction) return InternalExecute();

  FRetryCount = 0;
  while (!InternalExecute()) {
    if (IsInterrupted() || !IsRetryAllowed()) return false;
    SendMessage(Format(u"Retrying action (%u of %u)...", ++FRetryCount, MaxRetryAttempts), Warning);
    if (Wait(RetryPauseInterval) != TWaitOutcome::Elapsed) return false;
    ResetMonitors();
  }
  return true;
}

bool TCZAction::InternalExecute() {
  {
    const std::lock_guard guard(FLock);
    // A request that has just come must still reach this attempt.
    if (FRun->ExecuteEvent && !FRun->TerminateRequested) FRun->ExecuteEvent->Reset();
    FErrors.clear();
  }
  BeforeActionExecute();
  bool result = false;
  std::optional<String> failure;
  try {
    result = Execute();
  } catch (const EFailAction& error) {
    failure = error.Message();
  } catch (const std::exception&) {
    AfterExecute(false);
    throw;
  }
  AfterExecute(result);
  if (failure) SendMessage(*failure, Error);

  for (const Ref<TCZActionOutputMonitor>& monitor : OutputMonitors) {
    std::unique_lock guard(FLock);
    const TMonitorFindings findings = monitor->GetFindings();
    guard.unlock();
    result = monitor->GetResult(result, *this, findings);
  }
  return result;
}

bool TCZAction::IsRetryAllowed() {
  if (FRetryCount >= MaxRetryAttempts) return false;
  Variant allowRetry = true;
  TScriptOutcome outcome{};
  try {
    outcome = RunScriptEvent(u"OnRetry", {{u"CurrentRetry", static_cast<int32_t>(FRetryCount + 1)},
                                          {u"AllowRetry", Variant::ReferenceTo(allowRetry)}});
  } catch (const std::exception& error) {
    throw Exception(u"Could not execute OnRetry script : " + ExceptionMessage(error));
  }
  if (outcome == TScriptOutcome::Failed) throw Exception(u"OnRetry script failed to compile.");
  return allowRetry.AsBoolean();
}

void TCZAction::ResetMonitors() {
  if (OutputMonitors.empty()) return;
  const std::lock_guard guard(FLock);
  for (const Ref<TCZActionOutputMonitor>& monitor : OutputMonitors) monitor->Reset();
}

bool TCZAction::WriteLogToVariable() {
  if (!std::exchange(FRun->CapturesLog, false)) return true;
  std::unique_lock guard(FLock);
  const std::optional<String> log = std::exchange(FRun->LogBuffer, {});
  guard.unlock();
  try {
    if (log && !LogToVariable.empty() && !SuppressStatusMessages) SetVariableToText(LogToVariable, *log);
    return true;
  } catch (const std::exception& error) {
    return Fail(u"Log to Variable failed : " + ExceptionMessage(error));
  }
}

bool TCZAction::PauseAfterRun() {
  if (FStatus == bsError || FPauseInterval == 0) return true;
  TActionRunState& run = *FRun;
  const Ref<ICZActionContext> context = run.Context;
  {
    run.PauseSkipped = false;
    run.IsPausing = true;
    const Finally endPause([&] { run.IsPausing = false; });
    context->SendActionPausingMessage(*this);
    WaitUntil(FPauseInterval, [&] { return run.PauseSkipped || IsInterrupted(); });
  }
  context->SendActionContinuingMessage(*this);
  if (!run.TerminateRequested) return true;
  SendMessage(u"Action Terminated.", Error);
  SetActionStatus(bsError);
  return false;
}

void TCZAction::SetActionStatus(TCZActionStatus status) {
  FStatus = status;
  if (FMirror) FMirror->SetActionStatus(status);
}

void TCZAction::SetRunCount(int count) {
  FRunCount = count;
  if (FMirror) FMirror->SetRunCount(count);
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

void TCZAction::ResetChildrenAtRuntime(TResetSelf resetSelf) {
  auto* stateful = dynamic_cast<ICZActionNeedsRuntimeReset*>(this);
  if (stateful && resetSelf == TResetSelf::Yes) stateful->Reset();
  for (const Ref<ICZAction>& child : FChildren) child->ResetChildrenAtRuntime(TResetSelf::Yes);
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

void TCZAction::SkipPause() {
  const std::lock_guard announcing(FAnnouncementLock);
  {
    const std::lock_guard guard(FLock);
    if (!FRun) return;
    FRun->PauseSkipped = true;
  }
  Wake();
}

void TCZAction::SetCanTerminate(bool canTerminate) {
  if (FCanTerminate.exchange(canTerminate) == canTerminate) return;
  if (const TCanTerminateChangedCallback callback = GetCanTerminateChanged()) callback(canTerminate);
}

TCanTerminateChangedCallback TCZAction::GetCanTerminateChanged() const {
  const std::lock_guard guard(FLock);
  return FRun ? FRun->CanTerminateChanged : nullptr;
}

void TCZAction::SetCanTerminateChanged(TCanTerminateChangedCallback callback) {
  const std::lock_guard guard(FLock);
  if (FRun) FRun->CanTerminateChanged = std::move(callback);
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
