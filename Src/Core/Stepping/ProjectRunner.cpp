/*
 * Connects a host on the main thread with a stepper and the task that builds its project. Commands
 * go through `Send` to the stepper, and what the build reports is queued to the main thread and
 * ends in `HandleTaskMessage`. The state takes a direct way instead: it is stored under a lock
 * where it changes, and `GetState` reads it there. `Init` comes first, then `SetProject`; after
 * `Shutdown` commands are dropped.
 */
#include "Core/Stepping/ProjectRunner.h"

#include "Core/Utils/Diagnostics.h"

namespace Norvik::Core {

using enum TTaskMessage::TId;

TProjectRunner::~TProjectRunner() {
  // `Shutdown` pumps messages, which would otherwise call the host back while the runner is being
  // destroyed.
  OnCompleted = nullptr;
  // An exception that ended the build comes out of the pump before `Shutdown` has cleared the
  // flag, so it is reported and the shutdown is tried again.
  while (FHasController) {
    try {
      Shutdown();
    } catch (const std::exception& error) {
      ReportGlobalError(ExceptionMessage(error));
    }
  }
  if (!FStepper) return;
  // These callbacks hold a bare `this`, and the stepper may outlive the runner. `OnStateChanged`
  // can stay, since it holds only the shared state and a weak reference.
  FStepper->IncludeCallbacks = {};
  FStepper->OnStartBuild = nullptr;
}

void TProjectRunner::Init(Ref<IStepper> stepper) {
  if (FStepper) throw EProjectRunnerException(u"Init can only be called once for the project runner.");
  if (!stepper) throw EProjectRunnerException(u"The ProjectRunner could not create a controller for the stepper.");
  FStepper = std::move(stepper);
  FReply = [self = std::weak_ptr(FSelf)](TTaskMessage message) {
    TMainThread::Queue([self, message] {
      if (const auto runner = self.lock()) (*runner)->HandleTaskMessage(message);
    });
  };
  FStepper->IncludeCallbacks = {std::bind_front(&TProjectRunner::DebuggerOnOpenProject, this),
                                std::bind_front(&TProjectRunner::DebuggerOnReleaseProject, this),
                                std::bind_front(&TProjectRunner::DebuggerOnProjectReady, this)};
  // The state is published where it changes, before the build posts what follows from it, such as a breakpoint's
  // message; the notification only wakes the host.
  FStepper->OnStateChanged = [published = FPublished, reply = FReply](const TSummaryState& state) {
    published->Set(state);
    reply({StateChanged, state});
  };
  FStepper->OnStartBuild = [this] { FTask->StartBuild(); };
  FHasController = true;
}

void TProjectRunner::CheckStepper() const {
  if (FStepper) return;
  throw EProjectRunnerException(
      u"Init needs to be called before interacting with the Project Runner. The stepper has not been initialise.");
}

// Targets chosen before there is a task outlast the first call, because only an existing task
// makes the choice void.
void TProjectRunner::SetProject(IRunnerApplication* application, ICZProject* project) {
  CheckStepper();
  if (FTask && FTask->IsBuilding())
    throw EProjectRunnerException(u"The project cannot be changed while a build is running.");
  // Chosen targets of another project cannot run in this one.
  if (FTask) FTargetsToRun.clear();
  FTask = nullptr;
  if (!application || !project) return;
  FTask = CreateProjectRunnerTask(FStepper, FReply);
  FTask->SetProject(*application, *project);
  // Replaces what the previous project published, so that `GetState` is right before any build has
  // run.
  FPublished->Set(FStepper->GetSummaryState());
}

Ref<TProjectTask> TProjectRunner::CreateProjectRunnerTask(Ref<IStepper> stepper, TTaskReply reply) {
  return New<TProjectTask>(std::move(stepper), std::move(reply));
}

// The new list is complete before it replaces the old one, so an unknown id leaves the earlier
// choice as it was.
void TProjectRunner::SetTargetsToRun(IRunnerApplication& application, std::span<const String> targetIDs) {
  std::vector<Ref<ITarget>> targets;
  for (const String& id : targetIDs) {
    targets.push_back(application.GetProject()->GetActionLists()->GetListByTargetID(id));
    if (!targets.back()) throw EProjectRunnerException(u"Target [" + id + u"] not found in project");
  }
  FTargetsToRun = std::move(targets);
}

void TProjectRunner::Send(TStepperMessage message) {
  using enum TStepperMessage;
  CheckStepper();
  if (!FTask || !FHasController) return;
  // Only these commands can start a build; the others act on what is there and need no targets.
  if (message == Run || message == StepInto || message == StepOver) PrepareRun();
  // The token goes first, so that a paused build which the command wakes finds it set.
  if (message == Stop) FStepper->GetCancellationToken()->Cancel();
  FStepper->Send(message);
}

void TProjectRunner::PrepareRun() {
  // A task that is set up already keeps its targets, so a command to go on does not choose them
  // anew.
  if (FTask->SetupDone()) return;
  if (FTask->HasBuilt()) FTask->Reset();
  FTask->SetupForRunTargets(FTargetsToRun);
}

void TProjectRunner::Shutdown() {
  CheckStepper();
  Stop();
  TMainThread::PumpUntil([this] { return !FTask || !FTask->IsBuilding(); });
  // Comes last: `Send` would drop the stop without it, and if the pump throws, `Shutdown` can be
  // called again.
  FHasController = false;
}

void TProjectRunner::ProjectTargetUpdated() {
  if (FTask) FTask->PublishIdleState();
}

TProjectRunnerState TProjectRunner::GetState() const {
  return {FTask && FHasController ? FPublished->Get() : TSummaryState(), FTask != nullptr, FHasController};
}

void TProjectRunner::HandleTaskMessage(const TTaskMessage& message) {
  switch (message.Id) {
    case CommandProcessingCompleted: return HandleCommandProcessingCompleted();
    // Raised inside the pump, and so in the host's own call to it.
    case TaskException: std::rethrow_exception(message.Error);
    case StateChanged: return;  // already published
  }
}

void TProjectRunner::HandleCommandProcessingCompleted() {
  if (OnCompleted) OnCompleted(*this);
}

}  // namespace Norvik::Core
