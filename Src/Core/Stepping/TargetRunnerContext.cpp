// How what a run and its actions report becomes run messages.

#include <algorithm>
#include <thread>

#include "Core/Actions/ActionRunner.h"
#include "Core/Messaging/MainThread.h"
#include "Core/Stepping/TargetRunner.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Secrets.h"
#include "Platform/Os/Locks.h"

namespace Norvik::Core {

// The bases of the record type decide at compile time which fields are filled. A null action
// stands for the target itself, and suits only records without action or result fields, since
// those read from the action.
template <class Record>
std::shared_ptr<Record> TTargetRunner::About(const ICZAction* action) {
  auto record = std::make_shared<Record>();
  // The slots are the running thread's: another makes texts of its own.
  const bool isRunningThread = std::this_thread::get_id() == FThread;
  // Reuse works through a slot that remembers the last text, which spares a new text when record
  // after record names the same thing.
  const auto share = [&](TSharedText& slot, StringView text) {
    return isRunningThread ? TSharedText::Reuse(slot, text) : TSharedText(text);
  };
  if constexpr (std::derived_from<Record, TOfAction> || std::derived_from<Record, TOfOriginalAction>) {
    // The thread is tested first, so other threads do not touch FStepIDs, which changes with each
    // step.
    if (isRunningThread && action == FStepIDs.Action.Get()) {
      if constexpr (std::derived_from<Record, TOfAction>) record->ActionID = FStepIDs.ActionID;
      if constexpr (std::derived_from<Record, TOfOriginalAction>) record->OriginalActionID = FStepIDs.OriginalActionID;
    } else {
      if constexpr (std::derived_from<Record, TOfAction>)
        record->ActionID = share(FOtherIDs.ActionID, action->GetObjectID());
      if constexpr (std::derived_from<Record, TOfOriginalAction>)
        record->OriginalActionID = share(FOtherIDs.OriginalActionID, action->GetOriginalActionID());
    }
  }
  if constexpr (std::derived_from<Record, TOfAction>) {
    record->ActionInstance = action->GetRunCount();
    record->ActionHidden = action->IsHiddenFromLog();
  }
  if constexpr (std::derived_from<Record, TOfTarget>) {
    // These need no thread test: Run sets them before it posts anything and does not change them
    // afterwards.
    record->TargetCurrentID = FTargetIDs.CurrentID;
    record->TargetID = FTargetIDs.TargetID;
    record->ActionListInstance = FRunInstance;
    record->IsAsync = FScope.IsAsync;
  }
  if constexpr (std::derived_from<Record, TOfParent>) {
    // The parent of a target is the innermost caller, and a target that nobody called has none.
    const Ref<ICZAction> parent = action                   ? action->GetParent()
                                  : FScope.Callers.empty() ? nullptr
                                                           : FScope.Callers.back();
    // The root of a branch stands for its parallel group.
    if (parent && (!parent->GetIsRootAction() || FTarget->GetIsPseudoActionList())) {
      record->ParentActionID = share(FOtherIDs.ParentActionID, parent->GetObjectID());
      record->ParentActionInstance = parent->GetRunCount();
    }
  }
  // A snapshot taken when the record is made, so the status has to be set before About is called.
  if constexpr (std::derived_from<Record, TActionResultFields>) record->ActionStatus = action->GetActionStatus();
  return record;
}

TSharedText TTargetRunner::ClassNameOf(const ICZAction& action) {
  const bool isRunningThread = std::this_thread::get_id() == FThread;
  if (isRunningThread && &action == FStepIDs.Action.Get()) return FStepIDs.ClassName;
  // An empty type id means the action is not a custom one, and its class name serves.
  const StringView name = action.GetActionTypeID().empty() ? action.ClassName() : StringView(action.GetActionTypeID());
  return isRunningThread ? TSharedText::Reuse(FOtherIDs.ClassName, name) : TSharedText(name);
}

// Has to run before the first record of a step, because About and ClassNameOf answer from these
// ids as soon as the action matches.
void TTargetRunner::NoteStepIDs(ICZAction& action) {
  const String& originalID = action.GetOriginalActionID();
  FStepIDs.Action = nullptr;  // or the class name would be the last step's
  FStepIDs.ActionID = TSharedText(action.GetObjectID());
  // That of an action that is no copy is its own id.
  FStepIDs.OriginalActionID = FStepIDs.ActionID == originalID ? FStepIDs.ActionID : TSharedText(originalID);
  FStepIDs.ClassName = ClassNameOf(action);
  // Set last, once the ids beside it belong to this action.
  FStepIDs.Action = Ref(&action);
}

int TTargetRunner::ImageIndexOf(const ICZAction& action) {
  // These cases bypass the cache, because the class alone does not settle their icon.
  if (!FActionService || action.HasOwnImageIndex() || !action.GetActionTypeID().empty())
    return action.ImageIndexIn(FActionService);
  // The types are all registered before a build starts, so a class keeps its icon while the target runs.
  const TClassInfo* type = &action.ClassType();
  // Remembers one class only: ten actions of the same class in a row look the icon up once, while
  // two classes taking turns look it up each time.
  if (type != FIcon.Class) FIcon = {type, action.ImageIndexIn(FActionService)};
  return FIcon.Index;
}

// Callers are included because a called target's texts can hold values that came from them. A
// secret found in several scopes is listed more than once.
std::vector<String> TTargetRunner::SecretsInScope(ICZAction& action) const {
  std::vector<String> secrets;
  if (!IVariable::PasswordsExist()) return secrets;
  const auto collect = [&](const ICZAction& each) {
    if (const Ref<IVariableNameSpace> variables = each.GetVariableNameSpace()) {
      std::ranges::move(variables->GetSecrets(), std::back_inserter(secrets));
    }
  };
  collect(action);
  for (const Ref<ICZAction>& caller : FScope.Callers) collect(*caller);
  return secrets;
}

String TTargetRunner::MaskSecrets(ICZAction& action, StringView text) {
  // While no variable is a password, no text has anything to mask.
  if (text.empty() || !IVariable::PasswordsExist()) return String(text);
  return WithoutSecrets(String(text), SecretsInScope(action));
}

// Does not let an expansion error out: a title that cannot be expanded comes back as written, with
// the status telling the caller so.
TExpansion TTargetRunner::ExpandLogTitle(ICZAction& action, String title) {
  // The status stays at its default here, as nothing was expanded.
  if (!action.ExpandActionLogTitle) return {.Text = std::move(title)};
  TExpansion expansion = [&] {
    try {
      return action.TrySafeExpandExpression(title);
    } catch (const std::exception&) {
      // Turned into a status, so that a bad expression in a title cannot end the run.
      return TExpansion{.Status = TExpansion::TStatus::EvaluationFailed};
    }
  }();
  // The title stays as it was written; the action warns of it.
  if (!expansion.Succeeded()) expansion.Text = std::move(title);
  return expansion;
}

String TTargetRunner::LogTitleOf(ICZAction& action) {
  // Masked after the expansion, since expanding is what can put a password's value into the title.
  return MaskSecrets(action, ExpandLogTitle(action, action.GetActionLogTitle()).Text);
}

void TTargetRunner::PostTargetStart() {
  auto record = About<TCoreActionListStartMessage>(nullptr);
  record->ActionListName = FTarget->Name;
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::PostTargetEnd() {
  auto record = About<TCoreActionListEndMessage>(nullptr);
  record->ActionListName = FTarget->Name;
  // Run calls this from its guard, when the outcome is final.
  record->ActionListResult = FOutcome.Result();
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::PostTargetStatus(StringView text, TStatusTag tag) {
  auto record = About<TCoreTargetStatusMessage>(nullptr);
  record->TargetName = FTarget->Name;
  record->MessageText = text;
  record->Status = tag;
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::PostActionStart(ICZAction& action) {
  // First of all, so that the records below carry this action's ids and not those of the step
  // before.
  NoteStepIDs(action);
  auto record = About<TCoreActionStartMessage>(&action);
  record->ActionImageIndex = ImageIndexOf(action);
  record->ActionClassName = ClassNameOf(action);
  record->ActionName = action.InternalGetActionName();
  // One formatting of the description serves both texts, and one look at the secrets both masks.
  String description = action.GetDescription();
  String title = action.GetOwnLogTitle();
  // An action without a title of its own is logged under its description. That is passed as a
  // copy, because the original is still needed for the record.
  TExpansion expansion = ExpandLogTitle(action, title.empty() ? description : std::move(title));
  record->ActionDescription = std::move(description);
  record->ActionLogTitle = std::move(expansion.Text);
  if (IVariable::PasswordsExist()) {
    // Gathered once for both texts; the second call may take the list, as nothing reads it
    // afterwards.
    std::vector<String> secrets = SecretsInScope(action);
    record->ActionDescription = WithoutSecrets(std::move(record->ActionDescription), secrets);
    record->ActionLogTitle = WithoutSecrets(std::move(record->ActionLogTitle), std::move(secrets));
  }
  // Without a script before the run, the check of the title would expand the same text in the same variables.
  if (action.ExpandActionLogTitle && expansion.IsPlain && !action.ActionHasCondition() &&
      !action.HasScriptText(u"BeforeAction")) {
    TActionRunner::SetLogTitleChecked(action);
  }
  record->ActionStatus = action.GetActionStatus();
  record->IgnoreErrors = action.GetIgnoreFailure();
  FChannel->PostMessage(std::move(record));
}

// Takes the title from the caller, which keeps the same text for the children's record, instead of
// expanding it again.
void TTargetRunner::PostActionEnd(ICZAction& action, bool result, const String& logTitle) {
  auto record = About<TCoreActionEndMessage>(&action);
  record->ActionResult = result;
  record->ActionLogTitle = logTitle;
  // A Catch that ends as completed has dealt with a failure, and the log marks it so. ChooseNext
  // restores that status for one that also asked to be skipped.
  if (action.GetActionType() == TCZActionType::atCatchAction && record->ActionStatus == TCZActionStatus::bsCompleted) {
    record->MessageSubType = TCoreEndActionMessageSubType::msExceptionHandled;
  }
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::PostChildrenDone(ICZAction& action, String logTitle) {
  auto record = About<TCoreActionChildrenDoneMessage>(&action);
  // Judged by the status, not by the step's result: an action at bsErrorIgnored counts as a
  // success here, one at bsError does not.
  record->ActionResult = record->ActionStatus != TCZActionStatus::bsError;
  record->MessageText = std::move(logTitle);
  record->HasChildErrors = action.GetHasChildErrors();
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::PostPause(ICZAction& action) {
  // Two messages: one about the build as a whole, one about the action that it halted at.
  FChannel->Send(TCoreBuildPauseMessage());
  FChannel->PostMessage(About<TCoreActionBreakPointMessage>(&action));
}

void TTargetRunner::PostContinue(ICZAction& action) {
  // An interrupted build does not continue, so that message is left out. The break point's end is
  // posted regardless, to pair with its start.
  if (!FScope.Stepper->IsInterrupted()) FChannel->Send(TCoreBuildContinueMessage());
  FChannel->PostMessage(About<TCoreActionEndBreakPointMessage>(&action));
}

void TTargetRunner::SendMessage(ICZAction& action, StringView text, TStatusTag tag) {
  // Covers the status messages sent through here; message groups do not pass this test, so their
  // senders check the flag themselves.
  if (action.SuppressStatusMessages) return;
  auto record = About<TCoreActionStatusMessage>(&action);
  record->ActionClassName = ClassNameOf(action);
  record->MessageText = MaskSecrets(action, text);
  record->Status = tag;
  record->ActionIgnoreErrors = action.GetIgnoreFailure();
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendProgress(ICZAction& action, StringView statusText, int percent) {
  auto record = About<TCoreActionProgressMessage>(&action);
  record->MessageText = MaskSecrets(action, statusText);
  // A percentage of 130 is reported as 100, and one of -5 as 0.
  record->Progress = std::clamp(percent, 0, 100);
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendMetricInt(ICZAction& action, StringView category, StringView name, int value,
                                  TMetricKind kind) {
  auto record = About<TCoreMetricsDataMessage>(&action);
  // Assigns the three fields pairwise, so both lists must keep the same order.
  std::tie(record->Category, record->Name, record->IntValue) = std::tie(category, name, value);
  record->Singleton = kind == TMetricKind::Singleton;
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendMetricString(ICZAction& action, StringView category, StringView name, StringView value,
                                     TMetricKind kind) {
  auto record = About<TCoreMetricsDataMessage>(&action);
  std::tie(record->Category, record->Name) = std::tie(category, name);
  // Set only for text; an integer metric leaves the type at its default.
  record->MetricType = TCoreMetricType::mtString;
  record->StringValue = MaskSecrets(action, value);
  record->Singleton = kind == TMetricKind::Singleton;
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendStartMessageGroup(ICZAction& action, StringView name, TMessageGroupType type, TStatusTag tag) {
  auto record = About<TCoreActionStartMessageGroupMessage>(&action);
  record->MessageGroupType = type;
  record->MessageGroupName = MaskSecrets(action, name);
  record->Status = tag;
  {
    // Actions may report from other threads, so the stack of names is locked. The lock ends before
    // the record is posted.
    const std::lock_guard lock(FGroupLock);
    // The masked name is kept, so the end of the group repeats just what its start showed.
    FGroupNames.push_back(record->MessageGroupName);
  }
  FChannel->PostMessage(std::move(record));
}

// Closes the group opened last, whichever action opened it, since the run keeps a single stack.
// With no group open, the record goes out without a name.
void TTargetRunner::SendEndMessageGroup(ICZAction& action, TStatusTag tag) {
  auto record = About<TCoreActionEndMessageGroupMessage>(&action);
  record->Status = tag;
  // The lock is declared in the condition and so holds through the body, which covers both the
  // test and the removal.
  if (const std::lock_guard lock(FGroupLock); !FGroupNames.empty()) {
    record->GroupName = std::move(FGroupNames.back());
    FGroupNames.pop_back();
  }
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendActionGroupEndMessage(ICZAction& action, bool result) {
  auto record = About<TCoreActionEndGroupMessage>(&action);
  record->ActionResult = result;
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendActionPausingMessage(ICZAction& action) {
  // Allowed before the message goes out, so that whoever reacts to it by skipping finds the pause
  // ready to be skipped.
  FScope.Stepper->SetCanSkipPause(true);
  TCoreActionPausingMessage record;
  record.Milliseconds = action.GetPauseInterval();
  FChannel->Send(record);
}

void TTargetRunner::SendActionContinuingMessage(ICZAction&) {
  // Withdrawn before the end of the pause is announced, the mirror image of its start.
  FScope.Stepper->SetCanSkipPause(false);
  FChannel->Send(TCoreActionContinuingMessage());
}

void TTargetRunner::SendSetLogTitleMessage(StringView title) {
  TCoreBuildSetLogTitleMessage record;
  // Between steps there is no current action, and the root's scope supplies the secrets.
  record.LogTitle = MaskSecrets(FCurrentAction ? *FCurrentAction : *FRoot, title);
  FChannel->Send(std::move(record));
}

void TTargetRunner::SendSetActionLogTitleMessage(ICZAction& action, StringView title) {
  auto record = About<TCoreActionSetLogTitleMessage>(&action);
  record->LogTitle = MaskSecrets(action, title);
  FChannel->PostMessage(std::move(record));
}

void TTargetRunner::SendExportLogMessage() {
  TCoreBuildExportLogMessage record;
  // Needs a step under way: StepAction sets the current action and clears it when the step ends.
  record.CallingActionID = FCurrentAction->GetObjectID();
  FChannel->Send(std::move(record));
}

void TTargetRunner::Synchronize(const std::function<void()>& method) { TMainThread::Synchronize(method); }

// Goes by the name alone, so runners on different threads exclude each other when they pass the
// same one. Each lock needs its UnLockObject with the same name.
void TTargetRunner::LockObject(StringView lockID) { Os::LockList().Lock(lockID); }

void TTargetRunner::UnLockObject(StringView lockID) { Os::LockList().Unlock(lockID); }

}  // namespace Norvik::Core
