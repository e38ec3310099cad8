/*
 * Connects a plug-in's action to the managed class that does its work. Create builds the property
 * store and the managed code wrapper; loading, editing, validating and running then each pass a
 * context over that store to the wrapper. FRunLock guards the running context, the validation
 * entry and the mail handler, which other threads may touch, and it is released before managed
 * code or a handler is called. Mail leaves through SendToAll and comes back through FMailbox to
 * the handler.
 */
#include "Core/DotNetActions/DotNetBackedAction.h"

#include "Core/CustomActions/UserAction.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

using TDesignTimeScope = TContextScope<ICustomActionDesignTimeContext>;

void TCZDotNetBackedAction::Describe(TClassBuilder<TCZDotNetBackedAction>&) {}

void TCZDotNetBackedAction::Create() {
  Inherited::Create();
  SetCanTerminate(true);
  // The calls that follow reach virtual methods of the derived class, so this cannot move into a
  // constructor. The store comes first because the wrapper takes it.
  FPropertyStore = BuildStore(DefineProperties());
  FCode = New<TManagedCode>(*this, FPropertyStore, GetBackingAssembly(), GetBackingClassName(), TManagedCode::Standard);
  // The action owns the mailbox, so a strong reference back would keep both alive for ever. Mail
  // for an action that is gone is dropped.
  FMailbox =
      New<TCustomActionMailbox>([self = TWeakReference<TCZDotNetBackedAction>(this)](ICustomActionMessage& mail) {
        if (const Ref<TCZDotNetBackedAction> action = self.Data()) action->OnMailReceived(mail);
      });
}

void TCZDotNetBackedAction::BeforeDestruction() {
  if (FCode) {
    // The mailbox is withdrawn before the managed object is cleaned up, and only if it was
    // registered.
    if (FIsMailboxRegistered) ReportFailureOf(u"Cleanup", [this] { FCode->Mailbox(u"UnRegister", FMailbox, *this); });
    ReportFailureOf(u"Cleanup", [this] { FCode->CleanUp(*TDesignTimeScope(*this, FPropertyStore)); });
  }
  Inherited::BeforeDestruction();
}

void TCZDotNetBackedAction::SetTimeoutLength(uint32_t minutes) {
  // Capped so that the cast cannot turn negative: 4294967295 becomes 2147483647.
  TimeoutLength = static_cast<int>(std::min<uint32_t>(minutes, INT32_MAX));
}

void TCZDotNetBackedAction::SetTimeoutOptions(IProcess& process) const {
  if (!GetEnableTimeout() || TimeoutLength <= 0) return;
  // The product is taken in 64 bits and then capped. 100000 minutes are 6000000000 milliseconds,
  // which become 4294967295 instead of wrapping round.
  process.Timeout = static_cast<uint32_t>(std::min<int64_t>(TimeoutLength * 60'000LL, UINT32_MAX));
  process.TerminateOnTimeout = TerminateOnTimeout;
}

String TCZDotNetBackedAction::GetFormattedDescription() const {
  return FormatActionDescription(FDescriptionFormat, GetActionName(), *FPropertyStore);
}

void TCZDotNetBackedAction::Loaded() {
  Inherited::Loaded();
  ReportFailureOf(u"OnLoaded", [this] { FCode->OnLoaded(*TDesignTimeScope(*this, FPropertyStore)); });
}

void TCZDotNetBackedAction::Updated() try {
  FCode->OnPropertiesChanged(*TDesignTimeScope(*this, FPropertyStore));
} catch (const Exception& error) {
  throw Exception(u"Error calling OnPropertiesChanged : " + error.Message());
}

bool TCZDotNetBackedAction::Validate(ICZActionValidationError& error) try {
  {
    // Held only for the assignment. The managed class may call AddValidationErrorMessage while it
    // validates, and that takes the same lock.
    const std::lock_guard lock(FRunLock);
    FValidationEntry = Ref(&error);
  }
  const Finally end([this] {
    const std::lock_guard lock(FRunLock);
    FValidationEntry = nullptr;
  });
  return FCode->Validate(*TContextScope<ICustomActionValidateContext>(*this, FPropertyStore, error));
} catch (const Exception& failure) {
  error.AddError(u"Error Validating action :", AdjustLineBreaks(failure.Message(), u" "));
  return false;
}

void TCZDotNetBackedAction::AddValidationErrorMessage(StringView propertyName, StringView message) {
  const std::lock_guard lock(FRunLock);
  if (FValidationEntry) FValidationEntry->AddError(propertyName, message);
}

void TCZDotNetBackedAction::AddOptionsValidationError(StringView message, const TCZOptionsObject* options) {
  const std::lock_guard lock(FRunLock);
  if (FValidationEntry && options) Core::AddOptionsValidationError(*FValidationEntry, message, *options);
}

void TCZDotNetBackedAction::RenameVariableReference(const TStringList&) { throw Exception(u"Not implemented"); }

bool TCZDotNetBackedAction::Execute() try {
  const TContextScope<ICustomActionExecuteContext> context(*this, FPropertyStore);
  // Published before the managed class is asked anything, so that TerminateAction on another
  // thread can find it. It is withdrawn before the context itself goes away, also on an exception.
  SetRunningContext(&*context);
  const Finally end([this] { SetRunningContext(nullptr); });
  SetCanTerminate(FCode->GetCanTerminate());
  return FCode->Execute(*context);
} catch (const Exception& error) {
  // An empty message means that TManagedCode has already logged the failure, so the action just
  // returns false.
  return !error.Message().empty() && Fail(u"Error executing action : " + error.Message());
}

void TCZDotNetBackedAction::TerminateAction() {
  Inherited::TerminateAction();
  std::unique_lock lock(FRunLock);
  // The copy keeps the context alive for the call below, even if Execute ends meanwhile. The lock
  // is released first, since Execute needs it to withdraw the context.
  const Ref<ICustomActionExecuteContext> context = FRunningContext;
  lock.unlock();
  if (context) FCode->Terminate(*context);
}

void TCZDotNetBackedAction::SetRunningContext(ICustomActionExecuteContext* context) {
  const std::lock_guard lock(FRunLock);
  FRunningContext = Ref(context);
}

void TCZDotNetBackedAction::SendToAll(ICustomActionMessage& message) try {
  FCode->Mailbox(u"SendToAll", Ref(&message), *this);
} catch (const Exception& error) {
  SendMessage(u"Error executing activity for action : " + error.Message(), TStatusTag::Error);
}

TCZDotNetBackedAction::TMailHandler TCZDotNetBackedAction::GetOnReceivedActionMail() const {
  const std::lock_guard lock(FRunLock);
  return FOnReceivedActionMail;
}

void TCZDotNetBackedAction::SetOnReceivedActionMail(TMailHandler handler) try {
  {
    const std::lock_guard lock(FRunLock);
    FOnReceivedActionMail = std::move(handler);
  }
  // The handler is stored before this, so mail that arrives at once finds it. The flag is set only
  // if the managed class has a mailbox, and tells BeforeDestruction to unregister.
  if (FCode->Mailbox(u"Register", FMailbox, *this)) FIsMailboxRegistered = true;
} catch (const Exception& error) {
  SendMessage(u"Error executing activity for action : " + error.Message(), TStatusTag::Error);
}

void TCZDotNetBackedAction::OnMailReceived(ICustomActionMessage& message) {
  // Works on a copy taken under the lock, so the handler may itself set another one.
  if (const TMailHandler handler = GetOnReceivedActionMail()) handler(message, *this);
}

}  // namespace Norvik::Core
