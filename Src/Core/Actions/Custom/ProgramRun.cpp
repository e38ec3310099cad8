#include "Core/Actions/Custom/UserAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/Process/Process.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

/// Hands a program's output to user code, a line at a time.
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
int Start(IProcess& process, const TCustomExecuteOptions& options, ICustomExecuteAction& code,
          ICustomActionExecuteContext& context) {
  process.HideWindow = options.HideWindow;
  process.WaitForCompletion = options.WaitForCompletion;
  process.RedirectStdOut = options.WaitForCompletion && options.RedirectStdOut;
  process.RedirectStdErr = options.WaitForCompletion && options.RedirectStdErr;
  if (options.LiveCapture && options.WaitForCompletion) {
    TLiveOutput output(code, context);
    process.CallBack = &output;
    return process.Execute();
  }
  TStringList lines;
  const int exitCode = process.Execute(lines);
  code.OnStdOut(context, Join(std::vector<String>(lines.begin(), lines.end()), LineBreak));
  return exitCode;
}

}  // namespace

bool TCZBaseUserAction::RunProgram(ICustomExecuteAction& code, ICustomActionExecuteContext& context) {
  SetCanTerminate(true);
  const Ref<IProcess> process = TProcess::NewProcess();
  const String path = code.GetExecutablePath(context);
  if (path.empty()) return Fail(u"No path to the executable has been provided.");
  process->StartDir = code.GetStartDir(context);
  if (auto* environment = dynamic_cast<ICustomActionEnvironment*>(&code))
    environment->GetEnvironmentBlock(context, process->EnvironmentVariables);
  const auto commandLine = New<TCommandLine>();
  if (!code.GetCommandLine(context, *commandLine)) return false;
  const auto executable = TryExpandExpression(u"Executable Path", path);
  if (!executable) return false;
  if (!Os::FileExists(*executable))
    return Fail(u"File not found at the provided executable path (" + *executable + u")");
  TCustomExecuteOptions options{true, true, false, true, true};
  if (!code.BeforeExecute(context, *commandLine, options)) return false;

  process->SetExecutable(*executable);
  process->Params = commandLine->GetAsString();
  if (process->StartDir.empty()) process->StartDir = Os::ExtractFilePath(*executable);
  if (FDefinition->CodePage != TCZUserActionDef::DefaultCodePage) process->Encoding = TEncoding(FDefinition->CodePage);
  if (ImpersonateUser) {
    process->ImpersonateUser = true;
    process->SetImpersonateUserName(ExpandExpression(ImpersonateUserName));
    process->ImpersonateUserPassword = ExpandImpersonationToken ? ExpandExpression(ImpersonateToken) : ImpersonateToken;
    process->ImpersonateUserNetCredsOnly = ImpersonateUseNetCredOnly;
  }
  if (EnableTimeout)
    process->Timeout = static_cast<uint32_t>(std::clamp<int64_t>(TimeoutLength * 60'000LL, 0, UINT32_MAX));
  process->TerminateOnTimeout = TerminateOnTimeout;
  process->TerminateEvent = &GetExecuteEvent();

  try {
    const int exitCode = Start(*process, options, code, context);
    FTimedOut = process->GetTimedOut();
    if (FTimedOut) SendMessage(u"Execution timed out.", Error);
    if (IsTerminateRequested() && FDefinition->IsScripted()) return Fail(u"Terminated");
    return code.InterpretResult(context, exitCode) ? code.OnSuccess(context, exitCode)
                                                   : code.OnFailure(context, exitCode);
  } catch (const std::exception& error) {
    const String message = ExceptionMessage(error);
    return !message.empty() && Fail(u"Error executing program : " + message);
  }
}

}  // namespace Norvik::Core
