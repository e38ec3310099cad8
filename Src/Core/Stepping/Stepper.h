#pragma once

#include <condition_variable>

#include "Core/Actions/Action.h"
#include "Core/Project/SteppingState.h"
#include "Platform/Os/CancellationToken.h"

namespace Norvik::Core {

class IRunnerApplication;

enum class TStepperMessage {
  Run = 10,
  StepInto = 11,
  StepOver = 12,
  Pause = 14,
  Stop = 15,
  Terminate = 16,
  SkipPauseInterval = 17
};

/// Which commands a host may offer.
struct TSummaryState {
  bool CanTerminateAction{false};
  bool CanSkipPauseInterval{false};
  bool CanPause{false};
  bool CanRun{false};
  bool CanStepOver{false};
  bool CanStepInto{false};
  bool CanStop{false};
  bool CanProcessCommands{false};
  bool IsStopped{false};
  bool IsRunning{false};
  bool IsWaiting{false};

  bool operator==(const TSummaryState&) const = default;
};

struct TOpenProjectRequest {
  StringView ProjectFile;
  IRunnerApplication& ParentInstance;
  bool UseLogFile{false};
  bool HookNamespace{false};
};

/// Lets an interactive host show the projects that a build includes. They are called on the main thread.
struct TIncludeCallbacks {
  std::function<Ref<IRunnerApplication>(const TOpenProjectRequest& request)> OnOpenProject;
  std::function<bool(StringView projectFile, StringView parentProjectFile)> OnReleaseProject;
  std::function<void(IRunnerApplication& instance)> OnProjectReady;
};

/// Where the commands of a host meet the thread that runs a build. That thread tells the stepper which action it is at,
/// and waits here while it is paused. Each branch of a parallel group has a stepper of its own, which shares the token.
class TStepper final : public TWeakReferencedObject {
 public:
  explicit TStepper(Ref<Os::TCancellationToken> token = New<Os::TCancellationToken>()) : FToken(std::move(token)) {}

  // These three are set before a build starts.
  TIncludeCallbacks IncludeCallbacks;
  /// Called for each change, in order, on the thread that made it. It must not call the stepper.
  std::function<void(const TSummaryState&)> OnStateChanged;
  /// Starts a build, for a run or step command that comes while there is none.
  std::function<void()> OnStartBuild;

  const Ref<Os::TCancellationToken>& GetCancellationToken() const { return FToken; }
  /// With the error texts of the last failure, in which secrets are masked.
  TTargetRunnerState& GetStepState() const { return *FState; }
  TSummaryState GetSummaryState() const;

  /// From any thread. A command that the state does not allow is dropped.
  void Send(TStepperMessage message);
  /// Ends the run as a Stop does, even before it has begun, but leaves the token alone.
  void Interrupt();
  /// The same, but the running action is not told.
  void MarkInterrupted();
  bool IsInterrupted() const { return FIsInterrupted || FToken->IsCancelled(); }
  /// Whether a Terminate has ended the run.
  bool IsTerminated() const { return FIsTerminated; }
  /// Whether the user steps into the action that is executing.
  bool IsSteppingInto() const;

  // For the thread that runs the build.

  /// These three wait for the host's callback. Without one they answer null and false.
  Ref<IRunnerApplication> OpenProject(const TOpenProjectRequest& request);
  bool ReleaseProject(IRunnerApplication& instance, IRunnerApplication& parent);
  void ProjectReady(IRunnerApplication& instance);

  /// No build is running, and the next would begin with `firstAction`.
  void SetIdle(ICZAction* firstAction);
  void EnterTarget();
  void LeaveTarget();
  /// Whether a pause or a step ends before the action that the innermost target has come to.
  bool WantsPause() const;
  /// Returns when a command lets the run go on, or it is interrupted. `announce` is called once such a command
  /// would be taken.
  void PauseBefore(ICZAction& next, const std::function<void()>& announce);
  /// Between these two the action can be stopped and terminated. The second waits for a request in progress.
  void EnterAction(ICZAction& action);
  void LeaveAction();
  /// A script of the action starts with +1, and ends with -1.
  void CountScripts(int change);
  void SetCanSkipPause(bool canSkip);

 private:
  struct TLevel {
    Ref<ICZAction> Action;
    bool CanTerminate{false};
    int Scripts{0};
  };

  void Resume(TStepperMessage message);
  void Terminate();
  /// Calls the innermost action, if there is one, while it cannot end.
  void WithAction(const std::function<void(ICZAction&)>& request);
  /// Makes a change under the lock, and publishes its effect. A change that answers the commands of the state as it
  /// left them spares asking the state again.
  template <class Work>
  void Change(const Work& change);
  void Publish(const TTargetRunnerState::TCommands& commands);
  TSummaryState Summarise(const TTargetRunnerState::TCommands& state) const;

  const Ref<Os::TCancellationToken> FToken;
  const Ref<TTargetRunnerState> FState{New<TTargetRunnerState>()};
  std::atomic<bool> FIsInterrupted{false};
  std::atomic<bool> FIsTerminated{false};

  /// Held during a request to an action. It comes before `FLock`.
  std::recursive_mutex FRequestLock;
  mutable std::mutex FLock;
  std::condition_variable FResumed;
  /// One for each target that is running, innermost last.
  std::vector<TLevel> FLevels;
  /// The run pauses at the next action that has at most this many levels. It changes under the lock, like the count
  /// of levels that it is compared with, and both are read without it before each action.
  std::atomic<size_t> FPauseDepth{0};
  std::atomic<size_t> FLevelCount{0};
  TStepperMessage FLastCommand{TStepperMessage::Run};
  TSummaryState FPublished;
};
using IStepper = TStepper;

}  // namespace Norvik::Core
