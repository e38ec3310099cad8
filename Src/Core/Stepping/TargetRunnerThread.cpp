#include "Core/Stepping/TargetRunnerThread.h"

#include "Core/Stepping/TargetRunner.h"

namespace Norvik::Core {

TTargetRunnerThread::TTargetRunnerThread(const ICZAction& group, Ref<ITarget> target)
    : FScope(TTargetRunner::Of(group)->Scope()), FTarget(std::move(target)) {
  FScope.Stepper = New<TStepper>(FScope.Stepper->GetCancellationToken());
  FScope.RunningList = New<TTargetsRunning>();
  FScope.IsAsync = FScope.SharesProject = true;
  FScope.EnableBreakPoints = false;
}

void TTargetRunnerThread::Start() {
  const std::lock_guard lock(FThreadLock);
  Assert(!FThread && !FFinished);
  FThread = std::make_unique<Os::TDeepThread>("Branch", [this] {
    try {
      FOutcome = New<TTargetRunner>(FScope, FTarget)->Run(nullptr);
    } catch (const std::exception&) {
      FOutcome.Failure.emplace();
    }
    FFinished = true;
    if (OnRunnerTerminate) OnRunnerTerminate();
  });
}

void TTargetRunnerThread::TerminateAction() {
  FScope.Stepper->MarkInterrupted();
  FScope.Stepper->Send(TStepperMessage::Terminate);
}

const TRunOutcome& TTargetRunnerThread::WaitFor() {
  std::unique_lock lock(FThreadLock);
  std::unique_ptr<Os::TDeepThread> thread = std::move(FThread);
  lock.unlock();
  thread.reset();
  return FOutcome;
}

}  // namespace Norvik::Core
