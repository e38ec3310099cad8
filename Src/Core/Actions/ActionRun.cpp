// One run of an action: its attempts, the pauses, and the requests that end them from another thread.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/OutputMonitor.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

Ref<ICZActionContext> TCZAction::GetActionContext() const {
  const std::lock_guard guard(FLock);
  return FContext;
}

Ref<ICZActionContext> TCZAction::ExchangeContext(Ref<ICZActionContext> context) {
  const std::lock_guard guard(FLock);
  return std::exchange(FContext, std::move(context));
}

void TCZAction::StartAction(ICZActionContext& context) {
  FStopSignalled = false;
  FTerminateRequested = false;
  FLogTitleChecked = false;
  ExchangeContext(&context);
  SetActionStatus(bsReady);
  SetRunCount(FRunCount + 1);
  ResetMonitors();
}

void TCZAction::EndAction(bool /*actionResult*/) {
  AwaitAnnouncements();
  FLogTitleChecked = false;
  Ref<ICZActionContext> context;  // released after the lock
  const std::lock_guard guard(FLock);
  context = std::exchange(FContext, nullptr);
  FLogBuffer.reset();
}

bool TCZAction::DoExecute() {
  {
    const std::lock_guard guard(FLock);
    if (IsInterrupted()) return false;
    FIsExecuting = true;
  }
  const Finally endExecution([&] {
    const std::lock_guard guard(FLock);
    FIsExecuting = false;
    FExecuteEvent.reset();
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
  Ref<ICZActionContext> context;
  {
    const std::lock_guard guard(FLock);
    context = FContext;
    if (context) {
      FStatusStack.clear();
      if (capturesLog) FLogBuffer.emplace();
      FCapturesLog = capturesLog;
    }
  }
  Assert(context != nullptr, u"An action begins to run only once its runner has given it a context");
  FCurrentActionListID = context->GetCurrentActionListID();
  SetActionStatus(bsRunning);
  try {
    if (ExpandActionLogTitle && !std::exchange(FLogTitleChecked, false)) ExpandExpression(GetActionLogTitle());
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
    if (FExecuteEvent && !FTerminateRequested) FExecuteEvent->Reset();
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
  if (!std::exchange(FCapturesLog, false)) return true;
  std::unique_lock guard(FLock);
  const std::optional<String> log = std::exchange(FLogBuffer, {});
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
  const Ref<ICZActionContext> context = GetActionContext();
  {
    FPauseSkipped = false;
    FIsPausing = true;
    const Finally endPause([&] { FIsPausing = false; });
    context->SendActionPausingMessage(*this);
    WaitUntil(FPauseInterval, [&] { return FPauseSkipped || IsInterrupted(); });
  }
  context->SendActionContinuingMessage(*this);
  if (!FTerminateRequested) return true;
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

void TCZAction::StopSignalled() {
  const std::lock_guard announcing(FAnnouncementLock);
  FStopSignalled = true;
  Wake();
  ReportError(u"Stop signalled.");
}

void TCZAction::TerminateAction() {
  const std::lock_guard announcing(FAnnouncementLock);
  bool wasRequested = false;
  {
    const std::lock_guard guard(FLock);
    wasRequested = FTerminateRequested.exchange(true);
    SignalExecuteEvent();
  }
  Wake();
  // A stop, the host and an output monitor may each ask; the log says it once a run.
  if (!wasRequested) ReportError(u"Terminating...");
}

void TCZAction::AwaitAnnouncements() const { const std::lock_guard announcing(FAnnouncementLock); }

void TCZAction::SkipPause() {
  FPauseSkipped = true;
  Wake();
}

void TCZAction::SetCanTerminate(bool canTerminate) {
  if (FCanTerminate.exchange(canTerminate) == canTerminate) return;
  if (const TCanTerminateChangedCallback callback = GetCanTerminateChanged()) callback(canTerminate);
}

TCanTerminateChangedCallback TCZAction::GetCanTerminateChanged() const {
  const std::lock_guard guard(FLock);
  return FCanTerminateChanged;
}

void TCZAction::SetCanTerminateChanged(TCanTerminateChangedCallback callback) {
  const std::lock_guard guard(FLock);
  FCanTerminateChanged = std::move(callback);
}

TWaitOutcome TCZAction::Wait(uint32_t milliseconds) {
  WaitUntil(milliseconds, [&] { return IsInterrupted(); });
  if (FTerminateRequested) return TWaitOutcome::Terminated;
  return IsStopSignalled() ? TWaitOutcome::Stopped : TWaitOutcome::Elapsed;
}

void TCZAction::Sleep(uint32_t milliseconds) {
  WaitUntil(milliseconds, [] { return false; });
}

void TCZAction::WaitUntil(uint32_t milliseconds, const std::function<bool()>& isDone) {
  std::unique_lock lock(FWakeLock);
  const bool wasWoken = Os::WaitUntil(FWakeSignal, lock, Os::TMilliSeconds(milliseconds), isDone);
  lock.unlock();
  if (wasWoken) AwaitAnnouncements();
}

void TCZAction::Wake() {
  const std::lock_guard guard(FWakeLock);
  FWakeSignal.notify_all();
}

Os::TEvent& TCZAction::GetExecuteEvent() {
  const std::lock_guard guard(FLock);
  if (!FExecuteEvent) FExecuteEvent = std::make_unique<Os::TEvent>(Os::TEvent::TReset::Automatic);
  return *FExecuteEvent;
}

void TCZAction::SignalExecuteEvent() {
  const std::lock_guard guard(FLock);
  if (FIsExecuting) GetExecuteEvent().Set();
}

}  // namespace Norvik::Core
