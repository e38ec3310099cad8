#include "Core/Actions/Destination.h"
#include "Core/CustomActions/UserAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/Process/Process.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

constexpr int64_t MillisecondsPerMinute = 60'000;

/// Hands a program's output to user code, a line at a time. The process calls it on one thread.
struct TLiveOutput final : IStdIOCallback {
  TLiveOutput(ICustomExecuteAction& code, ICustomActionExecuteContext& context) : Code(code), Context(context) {}

  void OnStdOutData(IProcess&, StringView data) override {
    for (const String& line : SplitLines(data + LineBreak)) Code.OnStdOut(Context, line);
  }
  void OnStdErrData(IProcess&, StringView data) override {
    for (const String& line : SplitLines(data + LineBreak)) Code.OnStdErr(Context, line);
  }

  ICustomExecuteAction& Code;
  ICustomActionExecuteContext& Context;
};

/// Answers the exit code.
int Start(IProcess& process, const TCustomExecuteOptions& options, const TUserCodeSteps& steps,
          ICustomExecuteAction& code, ICustomActionExecuteContext& context) {
  process.HideWindow = options.HideWindow;
  process.WaitForCompletion = options.WaitForCompletion;
  process.RedirectStdOut = options.WaitForCompletion && options.RedirectStdOut;
  process.RedirectStdErr = options.WaitForCompletion && options.RedirectStdErr;
  if (options.LiveCapture && options.WaitForCompletion) {
    TLiveOutput output(code, context);
    process.CallBack = &output;
    return process.Execute();
  }
  if (!steps.AlwaysHandsOutput && !process.RedirectStdOut && !process.RedirectStdErr) return process.Execute();
  TStringList lines;
  const int exitCode = process.Execute(lines);
  code.OnStdOut(context, Join(std::vector<String>(lines.begin(), lines.end()), LineBreak));
  return exitCode;
}

}  // namespace

bool TCZBaseUserAction::RunProgram(ICustomExecuteAction& code, ICustomActionExecuteContext& context) {
  const TUserCodeSteps& steps = Steps();
  SetCanTerminate(true);
  const Ref<IProcess> process = TProcess::NewProcess();
  const auto commandLine = New<TCommandLine>();
  const std::optional<String> path = CheckedPath(code, context, *commandLine, *process);
  if (!path) return false;
  TCustomExecuteOptions options{.RedirectStdOut = true,
                                .RedirectStdErr = steps.RedirectsStdErr,
                                .LiveCapture = steps.KeepsLiveCapture && FLiveCapture,
                                .HideWindow = true,
                                .WaitForCompletion = true};
  const bool isReady = code.BeforeExecute(context, *commandLine, options);
  if (steps.KeepsLiveCapture) FLiveCapture = options.LiveCapture;
  if (!isReady) return false;
  PrepareProcess(*process, *path, *commandLine, context);
  return RunAndInterpret(*process, options, code, context);
}

/// Asks the user code for the path, the start folder, the environment and the command line, in that order; the steps
/// say whether the path is tested before the command line or only expanded. Answers the path to run.
std::optional<String> TCZBaseUserAction::CheckedPath(ICustomExecuteAction& code, ICustomActionExecuteContext& context,
                                                     TCommandLine& commandLine, IProcess& process) {
  const TUserCodeSteps& steps = Steps();
  const TScriptRun run(TScriptRun::TKeeps::WhatRunsInside);
  const auto failed = [this](StringView why) {
    Fail(why);
    return std::nullopt;
  };
  const String answered = code.GetExecutablePath(context);
  std::optional<Os::TWrittenPath> path;
  if (steps.ChecksPathFirst) {
    if (answered.empty()) return failed(u"No path to the executable has been provided.");
  } else {
    path = TryExpandPath(u"Executable Path", answered, TIfBlank::Allow);
    if (!path) return std::nullopt;
    if (TrimmedView(path->Expanded()).empty()) return failed(u"Executable Path not set");
  }
  process.StartDir = StartFolderFromScript(*this, code.GetStartDir(context));
  if (auto* environment = dynamic_cast<ICustomActionEnvironment*>(&code))
    environment->GetEnvironmentBlock(context, *context.ActionInfo()->GetEnvironmentBlock());
  if (!code.GetCommandLine(context, commandLine)) return std::nullopt;
  if (steps.ChecksPathFirst) {
    path = TryExpandPath(u"Executable Path", answered);
    if (!path) return std::nullopt;
    if (!Os::FileExists(path->Expanded()))
      return failed(u"File not found at the provided executable path (" + path->Expanded() + u")");
  }
  // By default the program starts in its own folder, which is judged with the record of its path.
  if (process.StartDir.IsCurrent()) process.StartDir = ProgramFolderFromScript(*this, *path);
  return path->Expanded();
}

/// Gives the process what the action and its definition set: program, arguments, folder, code page, environment,
/// user, time limit and the event that a terminate sets.
void TCZBaseUserAction::PrepareProcess(IProcess& process, StringView path, const TCommandLine& commandLine,
                                       ICustomActionExecuteContext& context) {
  process.SetExecutable(path);
  process.Params = commandLine.GetAsString();
  if (FDefinition->CodePage != TCZUserActionDef::DefaultCodePage) process.Encoding = TEncoding(FDefinition->CodePage);
  if (const auto& block = context.ActionInfo()->GetKeptEnvironmentBlock(); block && block->GetIsAltered())
    process.Environment = block->GetVariables();
  if (ImpersonateUser) {
    process.ImpersonateUser = true;
    process.SetImpersonateUserName(ExpandExpression(ImpersonateUserName));
    process.ImpersonateUserPassword = ExpandImpersonationToken ? ExpandExpression(ImpersonateToken) : ImpersonateToken;
    process.ImpersonateUserNetCredsOnly = ImpersonateUseNetCredOnly;
  }
  if (GetEnableTimeout() && TimeoutLength > 0) {
    process.Timeout = static_cast<uint32_t>(std::min<int64_t>(TimeoutLength * MillisecondsPerMinute, UINT32_MAX));
    process.TerminateOnTimeout = TerminateOnTimeout;
  }
  process.TerminateEvent = &GetExecuteEvent();
}

/// Runs the program and lets the user code judge its exit code. A raised error fails the action with the steps'
/// prefix, unless its message is empty.
bool TCZBaseUserAction::RunAndInterpret(IProcess& process, const TCustomExecuteOptions& options,
                                        ICustomExecuteAction& code, ICustomActionExecuteContext& context) {
  const TUserCodeSteps& steps = Steps();
  try {
    const int exitCode = Start(process, options, steps, code, context);
    FTimedOut = process.GetTimedOut();
    if (FTimedOut) SendMessage(u"Execution timed out.", Error);
    if (IsTerminateRequested() && steps.FailsWhenTerminated) return Fail(u"Terminated");
    return code.InterpretResult(context, exitCode) ? code.OnSuccess(context, exitCode)
                                                   : code.OnFailure(context, exitCode);
  } catch (const std::exception& error) {
    const String message = ExceptionMessage(error);
    return !message.empty() && Fail(steps.ProgramError + message);
  }
}

}  // namespace Norvik::Core
