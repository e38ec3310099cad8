#pragma once

#include <thread>

#include "Core/Actions/RunMessages.h"
#include "Core/Stepping/BlockStack.h"
#include "Platform/Rtl/CastCache.h"

namespace Norvik::Core {

class INestedRunAction;
class TCZScriptEngine;
class TCoreActionService;

/// Runs the actions of one target once, one at a time, on the calling thread, and is their context. Whatever they
/// report becomes a run message here, which is the one place where secrets are masked.
class TTargetRunner final : public TWeakReferencedObject, public ICZActionContext {
 public:
  TTargetRunner(TRunScope scope, Ref<ITarget> target);
  /// The runner that is executing `action`, or null when none is. Whoever runs the target owns the runner for the
  /// length of `Run`; a share taken here is for use during that run.
  static Ref<TTargetRunner> Of(const ICZAction& action);

  const TRunScope& Scope() const { return FScope; }

  /// From `start`, or without one from the first action, to the end of the target.
  TRunOutcome Run(ICZAction* start);

  // The context (TargetRunnerContext.cpp)

  void SendMessage(ICZAction& action, StringView text, TStatusTag tag) override;
  void SendProgress(ICZAction& action, StringView statusText, int percent) override;
  void SendMetricInt(ICZAction& action, StringView category, StringView name, int value, TMetricKind kind) override;
  void SendMetricString(ICZAction& action, StringView category, StringView name, StringView value,
                        TMetricKind kind) override;
  void SendStartMessageGroup(ICZAction& action, StringView name, TMessageGroupType type, TStatusTag tag) override;
  void SendEndMessageGroup(ICZAction& action, TStatusTag tag) override;
  void SendActionGroupEndMessage(ICZAction& action, bool result) override;
  void SendActionPausingMessage(ICZAction& action) override;
  void SendActionContinuingMessage(ICZAction& action) override;
  void SendSetLogTitleMessage(StringView title) override;
  void SendSetActionLogTitleMessage(ICZAction& action, StringView title) override;
  void SendExportLogMessage() override;
  String MaskSecrets(ICZAction& action, StringView text) override;
  bool ExecuteScript(ICZAction& action, StringView scriptName, Variant& result) override;
  void Synchronize(const std::function<void()>& method) override;
  void LockObject(StringView lockID) override;
  void UnLockObject(StringView lockID) override;

  Ref<IActionProject> GetProject() override { return FScope.Project; }
  Ref<IActionApplication> GetApplicationInstance() override { return FScope.Application; }
  Ref<TTargetDependencyChain> GetDependencyChain() override { return FScope.DependencyChain; }
  Ref<TStepper> GetStepper() override { return FScope.Stepper; }
  Ref<TTargetsRunning> GetRunningList() override { return FScope.RunningList; }
  Ref<TTarget> GetCurrentActionList() override { return FTarget; }
  const String& GetCurrentActionListID() override { return FTarget->GetObjectID(); }
  bool GetEnableBreakPoints() override { return FScope.EnableBreakPoints; }
  bool GetIsAsync() override { return FScope.IsAsync; }
  bool GetBuildStopped() override { return FScope.Stepper->IsInterrupted(); }
  bool GetBuildStoppedResult() override { return !GetBuildStopped(); }
  bool GetExceptionOccurred() override { return FBlocks.HasPendingFailure(); }
  int GetCallDepth() override { return FScope.CallDepth; }
  void SetCallDepth(int depth) override { FScope.CallDepth = depth; }

 private:
  /// What came of one action, before the run decides where to go.
  struct TStep {
    enum class TVerdict { Passed, Skipped, Failed, Fatal };

    TVerdict Verdict{TVerdict::Passed};
    /// What the action's end is reported with.
    bool ActionResult{false};
    std::optional<bool> StopResult;
  };

  /// An action whose children are not done yet.
  struct TOpenAction {
    Ref<ICZAction> Action;
    /// As it was when the action's own work ended.
    String LogTitle;
  };

  // The run (TargetRunner.cpp)
  void RunActions(Ref<ICZAction> action);
  void PauseIfAsked(ICZAction& action);
  Ref<ICZAction> StepAction(ICZAction& action);
  Ref<ICZAction> ChooseNext(ICZAction& action, const TStep& step);
  Ref<ICZAction> Unwind(TUnwinding unwinding);
  Ref<ICZAction> LeaveLoop(ICZAction& loop);
  /// Puts the action's error texts into the run state, and answers them as a failure.
  TRunFailure PublishErrorTexts(ICZAction& action);
  /// Logs, as the action's error, the failure that the Catch that it fails in was handling, unless `errors`, the
  /// action's own, hold it already.
  void TellHandledFailure(ICZAction& action, StringView errors);
  /// Reports the actions whose children are done, now that the run comes to `next`, or with null ends.
  void CloseFinishedActions(ICZAction* next);

  // One action (TargetRunnerStep.cpp)
  TStep Perform(ICZAction& action, TActionRunState& run);
  /// Nothing when the condition could not be evaluated.
  std::optional<bool> CheckCondition(ICZAction& action);
  TStep ExecuteWithScripts(ICZAction& action);
  void RunAfterScript(ICZAction& action, bool& actionResult, bool& goOn);

  // Posting (TargetRunnerContext.cpp)
  void PostTargetStart();
  void PostTargetEnd();
  void PostTargetStatus(StringView text, TStatusTag tag);
  void PostActionStart(ICZAction& action);
  void PostActionEnd(ICZAction& action, bool result, const String& logTitle);
  void PostChildrenDone(ICZAction& action, String logTitle);
  void PostPause(ICZAction& action);
  void PostContinue(ICZAction& action);
  /// A record that says whom it is about, ready to be filled and posted.
  template <class Record>
  std::shared_ptr<Record> About(const ICZAction* action);
  /// Of a custom action, its type id.
  TSharedText ClassNameOf(const ICZAction& action);
  void NoteStepIDs(ICZAction& action);
  int ImageIndexOf(const ICZAction& action);
  String LogTitleOf(ICZAction& action);
  /// The secrets of the action's scope and of its callers'.
  std::vector<String> SecretsInScope(ICZAction& action) const;
  /// The expansion of a log title, or the title itself where it fails.
  TExpansion ExpandLogTitle(ICZAction& action, String title);
  /// Runs `work` with the action's engine, while Terminate can reach it.
  bool WithEngine(TCZScriptEngine& engine, const std::function<bool()>& work);

  TRunScope FScope;
  const Ref<ITarget> FTarget;
  const Ref<IMessageChannel> FChannel;
  const Ref<ICZAction> FRoot;
  /// Found once, for the image index of each action that starts.
  const Ref<TCoreActionService> FActionService;
  int FRunInstance;
  Ref<ICZAction> FCurrentAction;
  TRunOutcome FOutcome;
  TCZActionExceptionBlockStack FBlocks;
  /// Outermost first.
  std::vector<TOpenAction> FCallStack;
  TCastCache<INestedRunAction> FNestedRuns;
  std::mutex FGroupLock;
  std::vector<String> FGroupNames;
  // The ids that record after record repeats. Only the running thread uses them, apart from the target's, which stay
  // as they were when the run began: the records of a run, and those of a step, must name their target and action
  // alike for their readers to pair them.
  std::thread::id FThread;
  struct TTargetIDs {
    TSharedText CurrentID, TargetID;
  } FTargetIDs;
  /// Of the action that started last.
  struct TStepIDs {
    Ref<ICZAction> Action;
    TSharedText ActionID, OriginalActionID, ClassName;
  } FStepIDs;
  /// What the last record about another action, a parent or a class named.
  struct TOtherIDs {
    TSharedText ActionID, OriginalActionID, ParentActionID, ClassName;
  } FOtherIDs;
  /// The icon of the class that started last.
  struct TIcon {
    const TClassInfo* Class{nullptr};
    int Index{-1};
  } FIcon;
};
using ITargetRunner = TTargetRunner;

}  // namespace Norvik::Core
