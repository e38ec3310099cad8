#pragma once

#include <unordered_set>

#include "Core/Actions/ActionContext.h"
#include "Core/Actions/TargetsRunning.h"
#include "Core/Stepping/RunnerApplication.h"
#include "Core/Stepping/Stepper.h"

namespace Norvik::Core {

/// The targets that have run as dependencies in one call chain. Ids are compared exactly.
class TTargetDependencyChain final : public TWeakReferencedObject {
 public:
  /// False when it had run already.
  bool MarkAsRun(const String& targetID) {
    const std::lock_guard lock(FLock);
    return FHaveRun.insert(targetID).second;
  }

 private:
  std::mutex FLock;
  std::unordered_set<String> FHaveRun;
};
using ITargetDependencyChain = TTargetDependencyChain;

/// Where a target runs. A nested run starts from a copy of its caller's.
struct TRunScope {
  Ref<IRunnerApplication> Application;
  Ref<ICZProject> Project;
  Ref<TStepper> Stepper;
  Ref<TTargetDependencyChain> DependencyChain{New<TTargetDependencyChain>()};
  Ref<TTargetsRunning> RunningList{New<TTargetsRunning>()};
  /// The actions that called the target or included its project, outermost first.
  std::vector<Ref<ICZAction>> Callers;
  int CallDepth{0};
  /// Within a branch of a parallel group.
  bool IsAsync{false};
  /// Whether other branches may run the targets of `Project` too; not so for one that this branch has included.
  bool SharesProject{false};
  bool EnableBreakPoints{false};
  bool ScriptDebuggerEnable{false};
};

/// What is said of a failure: the description of the action, and its errors.
struct TErrorTexts {
  String Description;
  String Errors;
  /// The record of the errors (`ICZAction::GetErrorTrace`).
  Os::TTrace Trace;
};

/// An action that failed. It has no id when the run failed outside any action.
struct TRunFailure {
  String ActionID;
  int ActionInstance{0};
  /// For a Catch in the same target.
  TErrorTexts Texts;
  /// For all who are further away, and so do not know which secrets were in scope.
  TErrorTexts MaskedTexts;

  static TRunFailure WithoutAction(const String& errors) {
    TRunFailure failure;
    failure.Texts.Errors = failure.MaskedTexts.Errors = errors;
    return failure;
  }
};

/// How a run ended.
struct TRunOutcome {
  /// The one that nothing caught.
  std::optional<TRunFailure> Failure;
  /// Set when an action stopped the whole build, to the result that it gave.
  std::optional<bool> StopResult;
  /// By the host's Stop or Terminate.
  bool Interrupted{false};

  bool Result() const { return !Failure && !Interrupted && StopResult.value_or(true); }
  bool BuildStopped() const { return StopResult || Interrupted; }
  TErrorTexts ErrorTexts() const { return Failure ? Failure->MaskedTexts : TErrorTexts(); }
  /// Whether what was to follow may run.
  bool GoesOn() const { return !Failure && !BuildStopped(); }
};

}  // namespace Norvik::Core
