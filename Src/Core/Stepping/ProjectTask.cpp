#include "Core/Stepping/ProjectTask.h"

#include <algorithm>

#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/RunMessages.h"
#include "Core/Messaging/MainThread.h"
#include "Core/Project/ProjectProxy.h"
#include "Core/Stepping/BlockStack.h"
#include "Core/Stepping/DependencyRunner.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SystemInfo.h"

namespace Norvik::Core {
namespace {

using enum TProjectStartMode;

void Mirror(ICZAction& copy, ICZAction& original) {
  TActionRunner::Inject(copy, Ref(&original));
  for (int index = 0; index < copy.GetChildActionCount(); ++index)
    Mirror(*copy.GetChildAction(index), *original.GetChildAction(index));
}

/// A Try cannot run without the rest of its statement.
std::vector<Ref<ICZAction>> WithWholeStatements(std::span<const Ref<ICZAction>> selected) {
  std::vector<Ref<ICZAction>> actions;
  std::unordered_set<ICZAction*> taken;
  const auto take = [&](const Ref<ICZAction>& action) {
    if (action && taken.insert(action).second) actions.push_back(action);
  };
  for (const Ref<ICZAction>& action : selected) {
    take(action);
    if (action->GetActionType() != TCZActionType::atTryAction) continue;
    const TTryStatement statement(*action);
    for (const Ref<ICZAction>& part : {statement.Catch, statement.Finally, statement.End}) take(part);
  }
  return actions;
}

}  // namespace

/// One build, as its own thread sees it.
class TProjectTask::TBuild {
 public:
  TBuild(const TProjectTask& task, const TPlan& plan)
      : FScope{.Application = task.FApplication,
               .Project = plan.Proxy ? plan.Proxy : task.FProject,
               .Stepper = task.FStepper,
               .EnableBreakPoints = task.EnableBreakPoints,
               .ScriptDebuggerEnable = task.EnableScriptDebugger},
        FPlan(plan),
        FIsAutoStart(task.IsAutoBuild) {
    FParamValues->Apply(*task.FParamValues);
  }

  /// A build that posts a start posts an end, whatever is raised in between.
  void Run() {
    if (FPlan.Entries.empty()) return;
    // No action of the build may delete the project or a folder that holds it.
    const Os::TProtectedProjectFolder ownFolder(FScope.Project->GetFileName());
    Guarded([&] {
      PostStart();
      RunTargets();
    });
    Result = !Error && FOutcome.Result();
    Guarded([&] { PostEnd(); });
  }

  bool Result{false};
  std::exception_ptr Error;

 private:
  void Guarded(const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception&) {
      if (!Error) Error = std::current_exception();
    }
  }

  void RunTargets() {
    FScope.Application->SetEntryActionListID(FPlan.Entries.front().Target->GetObjectID());
    TTargetDependencyRunner runner(FScope, FScope.Project->GetVariables());
    for (const TEntry& entry : FPlan.Entries) {
      FOutcome = runner.Run(*entry.Target, *FParamValues, entry.Start);
      if (!FOutcome.GoesOn()) break;
    }
  }

  void PostStart() const {
    TCoreBuildStartMessage start;
    start.ProjectFile = FScope.Project->GetFileName();
    start.StartedBy = Os::TWindowsUtils::WindowsUserID();
    start.IsAutoStart = FIsAutoStart;
    TCoreBuildSetLogTitleMessage title;
    title.LogTitle = start.ProjectFile.empty() ? u"Unsaved Project" : Os::ExtractFileName(start.ProjectFile);

    const Ref<IMessageChannel> channel = FScope.Application->GetActionMessageChannel();
    channel->Send(std::move(start));
    channel->Send(std::move(title));
    ProjectRunnerMessageService().SendProjectMessage(TProjectStartedMessage(FScope.Project, FPlan.StartMode));
  }

  void PostEnd() const {
    TCoreBuildEndMessage end;
    if (FOutcome.Failure) {
      end.ErrorActionID = FOutcome.Failure->ActionID;
      end.ErrorActionInstance = FOutcome.Failure->ActionInstance;
    }
    end.BuildResult = Result;
    end.BuildStopped = FOutcome.BuildStopped();
    FScope.Application->GetActionMessageChannel()->Send(std::move(end));
    ProjectRunnerMessageService().SendProjectMessage(TProjectCompletedMessage(FScope.Project, Result));
  }

  const TRunScope FScope;
  const TPlan FPlan;
  const bool FIsAutoStart;
  const Ref<ITargetParamValueList> FParamValues{New<TTargetParamValueList>()};
  TRunOutcome FOutcome;
};

TProjectTask::~TProjectTask() {
  FThread.reset();
  DropPlan();
}

void TProjectTask::SetProject(IRunnerApplication& application, ICZProject& project) {
  DropPlan();
  FApplication = Ref(&application);
  FProject = Ref(&project);
  PublishIdleState();
}

void TProjectTask::Reset() {
  if (IsBuilding()) return;
  DropPlan();
  FHasBuilt = false;
  FProject->ResetBuildStatus();
  for (const StringView counter : {u"CZIGNOREDERRORS", u"CZERRORCOUNT", u"CZIGNOREDBUILDERRORS", u"CZBUILDERRORS"}) {
    FApplication->GetVariableNamespace()->SetVariableValue(counter, 0);
  }
}

void TProjectTask::SetupForRun() {
  if (IsBuilding()) return;
  DropPlan();  // a selection may stand in for "Default"
  Setup({{FProject->GetActionLists()->GetStartActionList()}}, smRun);
}

void TProjectTask::SetupForRunTargets(std::span<const Ref<ITarget>> targets) {
  if (targets.empty()) return SetupForRun();
  std::vector<TEntry> entries;
  for (const Ref<ITarget>& target : targets) entries.push_back({target});
  Setup(std::move(entries), smRun);
}

void TProjectTask::SetupForRunSelected(ITarget* target, std::span<const Ref<ICZAction>> actions,
                                       TChildActions children) {
  Assert(target != nullptr, u"A selection of actions runs only with the target that holds them");
  if (IsBuilding()) return;
  DropPlan();
  const bool withChildren = children == TChildActions::Include;
  const Ref<ICZProject> proxy = New<TProjectProxy>(FProject);
  const auto selection = New<TTarget>(withChildren ? u"Select Actions and Children" : u"Select Actions");
  selection->SetProject(proxy);
  selection->SetObjectID(target->GetObjectID());
  selection->TargetID = target->TargetID;
  selection->RunInstance = target->RunInstance.load();
  for (const Ref<ICZAction>& action : WithWholeStatements(actions)) {
    const Ref<ICZAction> copy = action->CloneAction(children, proxy, TCloneIDs::Same);
    Mirror(*copy, *action);
    copy->SetParent(selection->GetRootAction());
  }
  if (!selection->HasActions()) return;

  Setup({{selection}}, withChildren ? smRunSelectedActionAndChildren : smRunSelectedAction);
  FProject->GetActionLists()->PushTarget(selection);
  FPlan->Proxy = proxy;
  FPlan->SelectedActions.assign(actions.begin(), actions.end());
}

void TProjectTask::Setup(std::vector<TEntry> entries, TProjectStartMode mode) {
  if (IsBuilding()) return;
  DropPlan();
  std::erase_if(entries,
                [](const TEntry& entry) { return !entry.Start && !(entry.Target && entry.Target->HasActions()); });
  FPlan = {std::move(entries), mode};
  IsAutoBuild = false;
  PublishIdleState();
}

void TProjectTask::DropPlan() {
  if (FPlan && FPlan->Proxy) FProject->GetActionLists()->PopTarget(*FPlan->Entries.front().Target);
  FPlan.reset();
}

void TProjectTask::PublishIdleState() {
  if (IsBuilding()) return;
  TEntry first{FProject->GetActionLists()->GetStartActionList()};
  if (FPlan) first = FPlan->Entries.empty() ? TEntry() : FPlan->Entries.front();
  if (first.Target && !first.Start) first.Start = first.Target->GetRootAction()->GetFirstExecutableChildAction();
  FStepper->SetIdle(first.Start);
}

void TProjectTask::StartBuild() {
  if (!FPlan) SetupForRun();
  FHasBuilt = true;
  FRunResult = false;
  FStepper->GetStepState().ResetErrors();
  const auto body = [build = std::make_shared<TBuild>(*this, *FPlan), self = TWeakReference(this)] {
    build->Run();
    TMainThread::Queue([self, result = build->Result, error = build->Error] {
      if (const Ref<TProjectTask> task = self.Data()) task->EndBuild(result, error);
    });
  };
  try {
    FThread = std::make_unique<Os::TDeepThread>("CentralProcessing", body);
  } catch (const std::exception&) {
    EndBuild(false, std::current_exception());
  }
}

void TProjectTask::EndBuild(bool result, std::exception_ptr error) {
  FThread.reset();
  FRunResult = result;
  const std::vector<Ref<ICZAction>> selected = std::move(FPlan->SelectedActions);
  DropPlan();
  FStepper->GetCancellationToken()->Reset();
  FStepper->GetStepState().SetRunResult(result);
  PublishIdleState();
  if (error) FReply({.Id = TTaskMessage::TId::TaskException, .Error = error});
  FReply({.Id = TTaskMessage::TId::CommandProcessingCompleted});
  for (const Ref<ICZAction>& action : selected) action->LoadDynamicProperties();
}

}  // namespace Norvik::Core
