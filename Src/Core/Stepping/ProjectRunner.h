#pragma once

#include <memory>
#include <mutex>

#include "Core/Messaging/MainThread.h"
#include "Core/Stepping/ProjectTask.h"

namespace Norvik::Core {

CZ_EXCEPTION(EProjectRunnerException, Exception);

/// Which commands a host may offer. None is allowed without a project, or after `Shutdown`.
struct TProjectRunnerState : TSummaryState {
  bool HasProject{false};
  bool HasController{false};
};

/// What a host drives to run a loaded project. It belongs to the main thread, where its commands return at once and its
/// notifications arrive through `Pump`:
///
///     TProjectRunner runner;
///     runner.Init();
///     runner.SetProject(application, application->GetProject());
///     bool isDone = false;
///     runner.OnCompleted = [&](TProjectRunner&) { isDone = true; };
///     runner.Run();
///     while (!isDone) runner.Pump(TMainThread::TPumpMode::Blocking);
///
/// An exception that ends a build comes out of `Pump`, and `OnCompleted` still follows.
class TProjectRunner {
 public:
  TProjectRunner() = default;
  TProjectRunner(const TProjectRunner&) = delete;
  TProjectRunner& operator=(const TProjectRunner&) = delete;
  /// Stops a build that is still running.
  virtual ~TProjectRunner();

  /// Called once for each build, when its thread has ended.
  std::function<void(TProjectRunner& sender)> OnCompleted;

  /// Once, before anything else.
  void Init(Ref<IStepper> stepper = New<TStepper>());
  /// Null for either leaves the runner without a project. Raises while a build runs.
  virtual void SetProject(IRunnerApplication* application, ICZProject* project);
  /// The targets that plain runs take in place of "Default". Raises for an unknown id.
  void SetTargetsToRun(IRunnerApplication& application, std::span<const String> targetIDs);

  /// Starts a build, or lets a paused one go on.
  void Run() { Send(TStepperMessage::Run); }
  /// While nothing runs, it cancels the next build.
  void Stop() { Send(TStepperMessage::Stop); }
  /// Ends the running action or its script by force, if it allows that, and the build with it.
  void TerminateAction() { Send(TStepperMessage::Terminate); }
  void SkipPauseInterval() { Send(TStepperMessage::SkipPauseInterval); }

  void Pump(TMainThread::TPumpMode mode = TMainThread::TPumpMode::NonBlocking) { TMainThread::Pump(mode); }
  /// Stops the build and pumps until its thread has ended. Later commands are dropped.
  void Shutdown();
  /// Publishes the state anew, after the host has edited the project.
  void ProjectTargetUpdated();

  /// As the build last published it: in the handler of a message that the build posted, such as
  /// `TCoreActionBreakPointMessage`, the state in which the build posted it, or a later one.
  TProjectRunnerState GetState() const;
  /// Of the last build; false when it ran no target.
  bool GetRunResult() const { return FTask && FTask->GetRunResult(); }

 protected:
  /// Any command, so also a pause and the steps. One that the state does not allow is dropped.
  void Send(TStepperMessage message);
  /// For breakpoints and the other ways to start. Null without a project. The runner owns the task until the next
  /// build replaces it; the build's thread shares it while it runs.
  const Ref<TProjectTask>& GetProjectTask() const { return FTask; }

  virtual void HandleCommandProcessingCompleted();
  virtual Ref<TProjectTask> CreateProjectRunnerTask(Ref<IStepper> stepper, TTaskReply reply);

  /// For a host that shows the projects that a build steps into.
  virtual Ref<IRunnerApplication> DebuggerOnOpenProject(const TOpenProjectRequest&) { return nullptr; }
  virtual bool DebuggerOnReleaseProject(StringView /*projectFile*/, StringView /*parentProjectFile*/) { return false; }
  virtual void DebuggerOnProjectReady(IRunnerApplication&) {}

 private:
  void CheckStepper() const;
  void PrepareRun();
  void HandleTaskMessage(const TTaskMessage& message);

  Ref<IStepper> FStepper;
  Ref<TProjectTask> FTask;
  std::vector<Ref<ITarget>> FTargetsToRun;
  /// Written by the thread that changes the state, and read by the host's.
  class TPublishedState {
   public:
    TSummaryState Get() const {
      const std::lock_guard lock(FLock);
      return FState;
    }
    void Set(const TSummaryState& state) {
      const std::lock_guard lock(FLock);
      FState = state;
    }

   private:
    mutable std::mutex FLock;
    TSummaryState FState;
  };
  const std::shared_ptr<TPublishedState> FPublished{std::make_shared<TPublishedState>()};
  bool FHasController{false};
  TTaskReply FReply;
  /// Notifications that are still queued hold this weakly, and are dropped with it.
  const std::shared_ptr<TProjectRunner*> FSelf{std::make_shared<TProjectRunner*>(this)};
};

}  // namespace Norvik::Core
