#include "Hosts/Console/Build.h"

#include "Core/DotNet/AssemblyCache.h"
#include "Core/Options/LogOptions.h"
#include "Core/Stepping/ProjectRunner.h"
#include "Core/Utils/TimeoutMonitor.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Hosts/Console/LogPrinter.h"
#include "Hosts/Console/Preparation.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/Descendants.h"

namespace Norvik::Console {
namespace {

using namespace Core;
using enum TReturnCode;

class TTimeLimit final : public TWeakReferencedObject, public ICZTimeoutTarget {
 public:
  explicit TTimeLimit(int minutes) : FMinutes(minutes) {}

  std::atomic<bool> HasExpired{false};

  int GetTimeoutMinutes() override { return FMinutes; }
  void TimeoutExpired() override {
    HasExpired = true;
    TMainThread::Wake();
  }

 private:
  const int FMinutes;
};

/// Runs the build, and ends it early after a signal or at the time limit.
void RunToTheEnd(TProjectRunner& runner, std::optional<int> timeoutMinutes, TExitStatus& status) {
  const auto isCompleted = std::make_shared<bool>(false);
  runner.OnCompleted = [isCompleted](TProjectRunner&) { *isCompleted = true; };
  runner.Run();

  const Ref<TTimeLimit> limit = New<TTimeLimit>(timeoutMinutes.value_or(0));
  std::optional<TTimeoutMonitorThread> monitor;
  if (timeoutMinutes) monitor.emplace(limit);

  bool isStopping = false;
  while (!*isCompleted) {
    if (!isStopping && (Os::WasStopSignalled() || limit->HasExpired)) {
      isStopping = true;
      status.Fail(limit->HasExpired ? Terminated : RunAborted);
      runner.Stop();
      runner.TerminateAction();
    } else if (isStopping && runner.GetState().CanTerminateAction) {
      runner.TerminateAction();
    }
    status.Attempt([&] { RunStep(ProjThreadException, {}, [&] { runner.Pump(TMainThread::TPumpMode::Blocking); }); });
  }
  if (isStopping || Os::WasStopSignalled()) Os::EndDescendants();
  if (!runner.GetRunResult()) status.Fail(RunFailed);
}

TLogExportRequest ExportRequestFor(const TArguments& arguments, const ICZLogOptions& settings) {
  using enum TCZLogExportOption;
  // A path on the command line starts with no reference, so it is the user's choice.
  TLogExportRequest request{.OutputFile = Os::GuardDestination(TExpressionExpander::AsItStands(arguments.ExportFile),
                                                               Os::TGuardedOperation::Write),
                            .Format = arguments.ExportFormat,
                            .Options = settings.GetExportOptions(),
                            .Style = settings.DefaultHTMLExportHtmlStyle,
                            .Theme = settings.DefaultLogExportHtmlTheme,
                            .StylesheetParameters = settings.OtherXMLOptions};
  request.Options.Include(eoIncludeXMLRoot);
  request.Options.Set(eoIncludeHiddedActions, settings.ShowHiddenActions);
  return request;
}

void SaveProjectInfo(ICZApplicationInstance& application) {
  RunStep(ProjectInfoReadOnly, {}, [&] {
    const Ref<ICZProject> project = application.GetProject();
    project->ProjectInfoUpdatePersistentVariables(*project->GetVariables());
    application.SaveProjectInfo();
  });
}

/// The archive has reported the failure itself; this is why the status says so.
[[noreturn]] void ReportLostRecord(ICZApplicationInstance& application) {
  const Ref<ICZLogArchive> archive = application.GetLogFile();
  throw EStepFailure(LogFileProblem, u"The log file " + (archive ? archive->GetFileName() : String()) +
                                         u" could not record all of this build.");
}

void ExportLog(ICZApplicationInstance& application, const TArguments& arguments) {
  RunStep(LogFileProblem, u"The log cannot be exported to " + arguments.ExportFile + u": ", [&] {
    if (!application.ExportCurrentLog(ExportRequestFor(arguments, *LogOptions())))
      throw Exception(u"nothing was written");
  });
}

StringView OutcomeOf(TReturnCode code) {
  switch (code) {
    case Ok: return u"succeeded";
    case RunAborted: return u"stopped by a signal";
    case Terminated: return u"stopped at the time limit";
    default: return u"failed";
  }
}

/// The process ends soon after the project is closed, and the system takes its memory back at once. Freeing a large
/// project's actions one by one would take longer than all the rest of the ending, so those whose going away would
/// free nothing but memory are held until the end; the others go as always.
void LeaveIdleActionsToTheSystem(const ICZApplicationInstance& application) {
  const Ref<ICZProject> project = application.GetProject();
  if (!project) return;
  // Held from a global, so that a leak checker sees them still in use.
  static auto* const kept = new std::vector<Ref<ICZAction>>();
  project->ForEachAction([](ICZAction& action) {
    if (action.CanBeLeftToTheSystem()) kept->emplace_back(&action);
  });
}

void PrepareAndRun(ICZApplicationInstance& application, const TArguments& arguments, TExitStatus& status) {
  const std::vector<String> targetIDs = PrepareProject(application, arguments);
  IMessageChannel& channel = *application.GetActionMessageChannel();
  channel.SetOnError(PrintError);
  TLogPrinter printer(channel, arguments.Quiet ? TLogPrinter::TDetail::Problems : TLogPrinter::TDetail::All);

  TProjectRunner runner;
  runner.Init();
  runner.SetProject(&application, application.GetProject());
  runner.SetTargetsToRun(application, targetIDs);
  if (Os::WasStopSignalled()) throw EStepFailure(RunAborted, u"Stopped by a signal before the build began");
  status.Attempt(
      [&] { RunStep(ProjThreadException, {}, [&] { RunToTheEnd(runner, arguments.TimeoutMinutes, status); }); });
  runner.Shutdown();
  const StringView outcome = OutcomeOf(status.Code());
  // The actions are idle now, and looking at each of them takes about as long as the archive needs for its last
  // records, which it stores meanwhile.
  status.Attempt([&] { LeaveIdleActionsToTheSystem(application); });

  application.GetLogReceiver()->WaitUntilDelivered();
  printer.WaitUntilPrinted();
  if (application.GetLogReceiver()->GetWriteFailed()) status.Attempt([&] { ReportLostRecord(application); });
  status.Attempt([] { CoreAssemblyCache().BuildFinished(); });
  if (printer.WasBuildStarted()) {
    status.Attempt([&] { SaveProjectInfo(application); });
    if (!arguments.ExportFile.empty()) status.Attempt([&] { ExportLog(application, arguments); });
  }
  printer.PrintSummary(outcome, [&](StringView actionID) {
    String errors;
    if (const Ref<ICZProject> project = application.GetProject()) {
      project->ForEachAction([&](ICZAction& action) {
        if (errors.empty() && action.GetObjectID() == actionID) errors = action.GetErrors();
      });
    }
    return errors;
  });
}

}  // namespace

void BuildProject(const TArguments& arguments, TExitStatus& status, TStopGuard& guard) {
  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  guard.Watch(application);
  status.Attempt([&] { PrepareAndRun(*application, arguments, status); });
  status.Attempt([&] { RunStep(LogFileProblem, u"The log cannot be closed: ", [&] { application->CloseProject(); }); });
  guard.Watch(nullptr);
}

}  // namespace Norvik::Console
