#pragma once

#include "Core/Stepping/RunScope.h"
#include "Platform/Os/DeepThread.h"

namespace Norvik::Core {

/// Runs one branch of a parallel group on a thread of its own. Pauses, steps and breakpoints do not reach it; a stop of
/// the build does. Any thread may start, stop and terminate it.
class TTargetRunnerThread {
 public:
  /// `group` is executing, and `target` is the pseudo target that holds the branch. There is no thread before `Start`.
  TTargetRunnerThread(const ICZAction& group, Ref<ITarget> target);

  /// Called on the branch's thread, as the last thing that it does. Set it before `Start`.
  std::function<void()> OnRunnerTerminate;

  /// At most once. A branch that was stopped before ends without running an action.
  void Start();
  void StopSignalled() { FScope.Stepper->Interrupt(); }
  /// Terminates the branch's innermost action if that allows it; either way no further one runs.
  void TerminateAction();

  bool GetFinished() const { return FFinished; }
  /// Waits for the thread, if there is one, as the destructor does. An exception in it is a failure without text.
  const TRunOutcome& WaitFor();

 private:
  TRunScope FScope;
  const Ref<ITarget> FTarget;
  TRunOutcome FOutcome;
  std::atomic<bool> FFinished{false};
  std::mutex FThreadLock;
  std::unique_ptr<Os::TDeepThread> FThread;
};

}  // namespace Norvik::Core
