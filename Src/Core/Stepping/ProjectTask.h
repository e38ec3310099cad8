#pragma once

#include "Core/Stepping/ProjectMessageService.h"
#include "Core/Stepping/RunScope.h"
#include "Platform/Os/DeepThread.h"

namespace Norvik::Core {

/// What a project task tells its runner.
struct TTaskMessage {
  enum class TId { CommandProcessingCompleted = 20, StateChanged = 50, TaskException = 99 };

  TId Id;
  TSummaryState State;
  std::exception_ptr Error;
};
/// Queues a message for the main thread. Any thread may call it.
using TTaskReply = std::function<void(TTaskMessage message)>;

/// The builds of one loaded project: what the next one runs, its thread, and its start and end. For the main thread.
class TProjectTask : public TWeakReferencedObject {
 public:
  TProjectTask(Ref<IStepper> stepper, TTaskReply reply) : FStepper(std::move(stepper)), FReply(std::move(reply)) {}
  ~TProjectTask() override;

  /// A build takes these as they are when it starts. A set-up clears `IsAutoBuild`.
  bool IsAutoBuild{false};
  bool EnableBreakPoints{false};
  bool EnableScriptDebugger{false};

  void SetProject(IRunnerApplication& application, ICZProject& project);
  /// For the parameters of the targets that a build starts.
  ITargetParamValueList& GetParamValues() const { return *FParamValues; }

  /// Forgets the set-up and what the last build left, and zeroes the error counters.
  void Reset();

  // Each set-up says what the next build runs. While one is running, they and `Reset` do nothing.
  void SetupForRun();
  void SetupForRunTargets(std::span<const Ref<ITarget>> targets);
  void SetupForRunActionList(ITarget& target) {
    Setup({{Ref(&target), nullptr}}, TProjectStartMode::smRunSelectedAction);
  }
  void SetupForRunFrom(ITarget& target, ICZAction& action) {
    Setup({{Ref(&target), Ref(&action)}}, TProjectStartMode::smStartFromAction);
  }
  void SetupForRunRestart(ITarget& target, ICZAction& action) {
    Setup({{Ref(&target), Ref(&action)}}, TProjectStartMode::smRunSelectedAction);
  }
  /// Runs copies of the actions, whose status shows on them. A selection of which nothing would run is no set-up.
  void SetupForRunSelected(ITarget* target, std::span<const Ref<ICZAction>> actions, TChildActions children);
  /// Whether there was a set-up since the last build.
  bool SetupDone() const { return FPlan.has_value(); }

  /// Runs the set-up on a new thread. When that has ended, the runner is told.
  void StartBuild();
  bool IsBuilding() const { return FThread != nullptr; }
  bool HasBuilt() const { return FHasBuilt; }
  bool GetRunResult() const { return FRunResult; }
  /// Tells the stepper which action the next build would begin with.
  void PublishIdleState();

 private:
  struct TEntry {
    Ref<ITarget> Target;
    /// Null for the first action.
    Ref<ICZAction> Start;
  };

  struct TPlan {
    std::vector<TEntry> Entries;
    TProjectStartMode StartMode;
    /// Set for a selection, whose target stands in for the real one until the plan is dropped.
    Ref<ICZProject> Proxy;
    std::vector<Ref<ICZAction>> SelectedActions;
  };

  class TBuild;

  void Setup(std::vector<TEntry> entries, TProjectStartMode mode);
  void DropPlan();
  void EndBuild(bool result, std::exception_ptr error);

  const Ref<IStepper> FStepper;
  const TTaskReply FReply;
  Ref<IRunnerApplication> FApplication;
  Ref<ICZProject> FProject;
  const Ref<ITargetParamValueList> FParamValues{New<TTargetParamValueList>()};
  std::optional<TPlan> FPlan;
  bool FHasBuilt{false};
  bool FRunResult{false};
  std::unique_ptr<Os::TDeepThread> FThread;
};

}  // namespace Norvik::Core
