#include <list>

#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/RootAction.h"
#include "Core/FlowControlActions/GroupAction.h"
#include "Core/FlowControlActions/Registration.h"
#include "Core/Stepping/TargetRunnerThread.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TCZActionType;

/// One child of a group, with the thread that runs it. While this lives, the child's parent is the root of a target of
/// its own, so that its run ends with it.
class TBranch {
 public:
  TBranch(ICZAction& group, ICZAction& child) : FGroup(group), FChild(child), FTarget(NewTarget(group)) {
    FChild.InternalSetParent(*FTarget->GetRootAction());
    FTarget->GetRootAction()->AddChildAction(FChild);
  }
  TBranch(const TBranch&) = delete;
  ~TBranch() {
    FTarget->Clear();
    FChild.InternalSetParent(FGroup);
  }

  TTargetRunnerThread& Thread() { return FThread; }

 private:
  /// Its root stands for the group in the log. Its own object id is what tells the branches apart.
  static Ref<ITarget> NewTarget(ICZAction& group) {
    const Ref<ITarget> current = group.GetActionContext()->GetCurrentActionList();
    const Ref<ITarget> target = TTarget::NewPseudoTarget(current->TargetID, group.GetVariableNameSpace());
    target->RunInstance = current->RunInstance.load();
    TRootAction& root = *target->GetRootAction();
    root.SetStandsFor(&group);
    root.SetRootObject(group.GetRootObject());
    root.SetObjectID(group.GetObjectID());
    TActionRunner::SetRunCount(root, group.GetRunCount());
    root.HideActionFromLog = group.HideActionFromLog;
    return target;
  }

  ICZAction& FGroup;
  ICZAction& FChild;
  const Ref<ITarget> FTarget;
  TTargetRunnerThread FThread{FGroup, FTarget};
};

/// Runs its children at the same time, each on a thread of its own. A branch that fails or stops the build lets the
/// others run to their end.
class TCZParallelGroupAction final : public TGroupAction, public INestedRunAction, public ICZActionNeedsRuntimeReset {
  CZ_CLASS(TCZParallelGroupAction, TGroupAction)
 public:
  TCZParallelGroupAction() {
    SetCanTerminate(true);
    TGroupAction::GetVariableNameSpace()->SetName(u"Async Group");
  }

  bool DisableAsync{false};
  uint32_t ThreadStartDelayMs{0};
  bool LimitThreads{false};

  TCZActionType GetActionType() const override { return atAsyncAction; }
  String GetFormattedDescription() const override;
  String GetErrors() const override { return FErrors.Errors.empty() ? Inherited::GetErrors() : FErrors.Errors; }
  Os::TTrace GetErrorTrace() const override {
    return FErrors.Errors.empty() ? Inherited::GetErrorTrace() : FErrors.Trace;
  }
  String GetErrorActionDescription() override {
    return FErrors.Description.empty() ? Inherited::GetErrorActionDescription() : FErrors.Description;
  }
  std::optional<bool> GetBuildStoppedResult() const override { return FStopResult; }
  void Reset() override { FStopResult.reset(); }

  void StopSignalled() override;
  void TerminateAction() override;

 protected:
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) override {
    if (!FIsSequential) next = TCZNextAction::naDelegateToParent;
  }

 private:
  std::vector<String> ListLimits() const;
  bool CheckChildren();
  void RunBranches();
  bool CollectResults();
  bool IsEnding() const { return IsStopSignalled() || IsTerminateRequested(); }

  int FMaxThreads{0};
  /// Whether the children are left to the group's own runner.
  bool FIsSequential{false};
  std::optional<bool> FStopResult;
  TErrorTexts FErrors;

  /// Guards what follows. Only the group's thread changes the list.
  std::mutex FBranchLock;
  std::condition_variable FChanged;
  std::list<TBranch> FBranches;
  size_t FRunning{0};
};

void TCZParallelGroupAction::Describe(TClassBuilder<TCZParallelGroupAction>& self) {
  using T = TCZParallelGroupAction;
  self.StoredAs(u"action.group.parallel")
      .Action({.Name = u"ASync Action Group",
               .HelpTopic = 5280,
               .QuickHelp = u"Async.html",
               .Keywords = u"Parallel Thread Multiple"});
  CZ_PROPERTY(self, DisableAsync);
  self.Property(
          u"ThreadStartDelay", [](T& group) { return static_cast<int>(group.ThreadStartDelayMs / 1000); },
          [](T& group, int seconds) {
            group.ThreadStartDelayMs = std::clamp<int64_t>(seconds * 1000ll, 0, UINT32_MAX);
          })
      .NotStored();
  CZ_PROPERTIES(self, ThreadStartDelayMs, LimitThreads);
  self.Property(u"MaxThreads", &T::FMaxThreads, [](T& group, int count) { group.FMaxThreads = std::max(count, 2); });
}

std::vector<String> TCZParallelGroupAction::ListLimits() const {
  std::vector<String> limits;
  if (LimitThreads) limits.push_back(Format(u"Thread Limit: %d", FMaxThreads));
  if (ThreadStartDelayMs != 0) limits.push_back(Format(u"Delay Start: %ums", ThreadStartDelayMs));
  return limits;
}

String TCZParallelGroupAction::GetFormattedDescription() const {
  const String details = DisableAsync ? u"Async Disabled" : Join(ListLimits(), u", ");
  return GetActionName() + u" " + (details.empty() ? details : u"[" + details + u"]");
}

bool TCZParallelGroupAction::Execute() {
  FStopResult.reset();
  FErrors = {};
  FIsSequential = false;
  if (!CheckChildren()) return false;
  FIsSequential = DisableAsync || GetActionContext()->GetStepper()->IsSteppingInto();
  if (FIsSequential) {
    SendMessage(u"Async disabled - running child actions sequentially");
    return true;
  }
  SendMessage(u"Running child actions asynchronously");
  for (const String& limit : ListLimits()) SendMessage(limit);

  // Branches may copy this target, so the children are lent before the first starts, and return after the last ends.
  const Finally dropBranches([this] {
    for (TBranch& branch : FBranches) branch.Thread().WaitFor();
    const std::lock_guard lock(FBranchLock);
    FBranches.clear();
  });
  RunBranches();
  return CollectResults();
}

bool TCZParallelGroupAction::CheckChildren() {
  constexpr TSet forbidden{atTryAction, atCatchAction, atFinallyAction,
                           atEndAction, atElseAction,  atExitActionListAction};
  // Each child is a branch of its own, so the parts of a statement must be put together into one.
  constexpr TSet partsOfAStatement{atTryAction, atCatchAction, atFinallyAction, atEndAction, atElseAction};
  bool areAllowed = true;
  for (const Ref<ICZAction>& child : ChildActions()) {
    if (!forbidden.Contains(child->GetActionType())) continue;
    const bool isPart = partsOfAStatement.Contains(child->GetActionType());
    areAllowed = Fail(u"Action : " + child->GetDescription() + u" - cannot be an immediate child of an async group!" +
                      (isPart ? u" Each child of the group is a branch: put the whole statement into an Action Group "
                                u"(action.group), which makes it one branch."
                              : u""));
  }
  if (!areAllowed) return false;

  const Ref<ICZAction> banned = FindAction(*this, [](ICZAction& action) { return !action.CanRunUnderAsync(); });
  if (!banned) return true;
  SendMessage(u"Action : " + banned->GetDescription() + u" - cannot run under async groups!", Error);
  return Fail(u"Unsupported actions found under ASync action group.");
}

void TCZParallelGroupAction::RunBranches() {
  std::unique_lock lock(FBranchLock);
  FRunning = 0;
  for (const Ref<ICZAction>& child : ChildActions()) {
    if (!child->GetIsRunnable()) continue;
    FBranches.emplace_back(*this, *child).Thread().OnRunnerTerminate = [this] {
      const std::lock_guard ending(FBranchLock);
      --FRunning;
      FChanged.notify_all();
    };
  }

  const size_t limit = LimitThreads ? std::max(FMaxThreads, 1) : FBranches.size();
  for (size_t started = 0; TBranch & branch : FBranches) {
    // A branch that takes the place of one that has ended is not delayed.
    if (started > 0 && started < limit && ThreadStartDelayMs != 0)
      Os::WaitUntil(FChanged, lock, Os::TMilliSeconds(ThreadStartDelayMs), [this] { return IsEnding(); });
    FChanged.wait(lock, [&] { return FRunning < limit || IsEnding(); });
    if (IsEnding()) break;
    branch.Thread().Start();
    ++FRunning;
    ++started;
  }
  FChanged.wait(lock, [this] { return FRunning == 0 || IsEnding(); });
  if (!IsEnding()) return;
  lock.unlock();
  for (TBranch& branch : FBranches) branch.Thread().StopSignalled();
}

bool TCZParallelGroupAction::CollectResults() {
  const auto append = [](String& all, StringView separator, const String& text) {
    all = all.empty() ? text : all + separator + text;
  };
  bool result = true, stopsBuild = false;
  for (TBranch& branch : FBranches) {
    const TRunOutcome& outcome = branch.Thread().WaitFor();
    result &= outcome.Result();
    stopsBuild |= outcome.StopResult.has_value();
    if (!outcome.Failure) continue;
    // The errors of every failing branch keep what they were written with.
    const TErrorTexts texts = outcome.ErrorTexts();
    const Os::TTracedText errors = Os::TTracedText(FErrors.Errors, FErrors.Trace);
    const Os::TTracedText more(texts.Errors, texts.Trace);
    const Os::TTracedText joined = errors.empty() ? more : errors + u"\r\n\r\n" + more;
    FErrors.Errors = joined.Text();
    FErrors.Trace = joined.Trace();
    append(FErrors.Description, u"\r\n\n\n", outcome.ErrorTexts().Description);
  }
  result &= !IsEnding();
  if (stopsBuild) FStopResult = result;
  return result;
}

void TCZParallelGroupAction::StopSignalled() {
  Inherited::StopSignalled();
  const std::lock_guard lock(FBranchLock);
  FChanged.notify_all();
}

void TCZParallelGroupAction::TerminateAction() {
  // Under the lock throughout, so that the branches are terminated before the group's thread stops them.
  const std::lock_guard lock(FBranchLock);
  Inherited::TerminateAction();
  for (TBranch& branch : FBranches) branch.Thread().TerminateAction();
  FChanged.notify_all();
}

}  // namespace

const TClassInfo& ParallelGroupAction() { return TCZParallelGroupAction::Class(); }

}  // namespace Norvik::Core
