/*
 * Runs one external program for an action and turns its exit into the action's result. Execute
 * builds the command line, finds the program and the input file, prepares the process, and runs it
 * inside a log group. The settings found on the way travel in a TProgram, while a subclass
 * supplies the arguments, the executable and the judgement through virtual hooks. The exit code
 * passes through InterpretResult and then the OnInterpretResult script, and that answer, not the
 * raw code, selects OnSuccess or OnFailure.
 */
#include "Core/Actions/ExecuteBaseAction.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Process/LineCutter.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

// Describe declares the event under this name and OnInterpretResultScript runs it by the same
// name, so the two must stay equal.
constexpr StringView InterpretEvent = u"OnInterpretResult";
/// What `OnFailure` gets in place of an exit code.
constexpr int SetUpFailed = -998;
// For an exception out of Run. SetUpFailed marks one raised earlier, while the start folder is
// resolved or the process is prepared.
constexpr int RunFailed = -999;

constexpr std::pair<StringView, StringView> BuildToolCaptions[] = {
    {u"BuildFile", u"Build File"},
    {u"Properties", u"Properties"},
    {u"LogLevel", u"Log Level"},
    {u"OutputToLog", u"Output To Log"},
    {u"Targets", u"Targets"},
    {u"NoLogo", u"No Logo"},
    {u"StructuredLogging", u"Structured Logging"},
    {u"MaxCPUCount", u"Max CPU Count"},
    {u"DesignTimeShowAllTargets", u"Design Time Show All Targets"},
    {u"DesignTimeShowAllProperties", u"Design Time Show All Properties"},
    {u"DisableNodeReuse", u"Disable Node Reuse"},
    {u"MSBuildVersion", u"MSBuild Version"},
    {u"WorkingDirectory", u"Working Directory"},
};

// The joined name is made a full path before the lookup: "bin/tool" in "/work" is looked for as
// "/work/bin/tool".
std::optional<String> FindInFolder(StringView executable, StringView folder) {
  return Os::FindProgram(Os::ExpandFileName(Os::CombinePath(folder, executable)), {});
}

}  // namespace

void TCZExecuteAbstractAction::Describe(TClassBuilder<TCZExecuteAbstractAction>& self) {
  using T = TCZExecuteAbstractAction;
  CZ_PROPERTY(self, ExtraCmdLineParamsAtStart)
      .Help(
          u"Allows you to specify additional command line parameters - they are added before any other command line "
          u"parameters that are added by the action");
  CZ_PROPERTY(self, ExtraCmdLineParamsAtEnd)
      .Help(
          u"Allows you to specify additional command line parameters - they are added after all the other command line "
          u"parameters that are added by the action");
  self.Property(u"LogProcessParameters", &T::GetLogProcessParameters, &T::SetLogProcessParameters)
      .Help(u"Allows you to disable logging the process parameters in the action output.");
  // An empty list is left out of the stored project.
  CZ_PROPERTY(self, EnvironmentVariables).StoredIf<T>([](T& action) { return !action.EnvironmentVariables.IsEmpty(); });
  self.Section(u"MSBuild");
  for (const auto& [property, caption] : BuildToolCaptions) self.About(property).Caption(caption);
  // ActionResult is a var parameter because the script answers by assigning to it.
  self.Event(InterpretEvent, {{u"Action"}, {u"ActionResult", TScriptParamType::ptVar}});
  self.KeepEvents({u"Condition", u"BeforeAction", InterpretEvent, u"AfterAction", u"OnStatusMessage"});
}

// Takes the parameters from the event table of TCZAction, since KeepEvents in Describe has cut
// this class's own table down.
void TCZExecuteAbstractAction::InitialiseScriptParams(TBuildScript& script) {
  // A project file may bring an event that the table has dropped.
  for (const TScriptEventInfo& event : ActionInfoOf(TCZAction::Class()).Events) {
    if (!SameText(event.Name, script.Name)) continue;
    for (const TScriptParamInfo& param : event.Params)
      script.Params.AddParam(param.Name, param.ParamType, param.TypeName);
  }
}

// The steps are joined by short circuit, so the first that fails ends the run before a process
// exists. The command line is built before the program is located, so GetCommandLine can't rely on
// the resolved path.
bool TCZExecuteAbstractAction::Execute() {
  Inherited::Execute();
  FProcessID = 0;
  const auto commandLine = New<TCommandLine>();
  TProgram program;
  if (!BuildCommandLine(*commandLine) || !LocateProgram(program) || !LocateInputFile(program)) return false;
  const Ref<IProcess> process = PrepareProcess(program, *commandLine);
  return process && InGroup(u"Executing external process: " + program.Executable, TMessageGroupType::gtMessages, [&] {
           if (GetLogProcessParameters()) LogParameters(program, *commandLine);
           try {
             return Run(*process);
           } catch (const std::exception& error) {
             return FailWith(RunFailed, ExceptionMessage(error));
           }
         });
}

// Puts the user's extra parameters around those of GetCommandLine, and calls AfterGetCommandLine
// only when everything before it succeeded. Only a variable error is turned into a logged failure
// here; other exceptions pass through.
bool TCZExecuteAbstractAction::BuildCommandLine(ICommandLineBuilder& commandLine) {
  if (!BeforeGetCommandLine() || !AddExtraParams(commandLine, u"ExtraCmdLineParamsAtStart", ExtraCmdLineParamsAtStart))
    return false;
  try {
    if (!GetCommandLine(commandLine)) return false;
  } catch (const EVariableException& error) {
    return Fail(u"Failed to get command line : " + error.Message());
  }
  return AddExtraParams(commandLine, u"ExtraCmdLineParamsAtEnd", ExtraCmdLineParamsAtEnd) && AfterGetCommandLine();
}

// Keeps a failed expansion apart from an empty one: "%Extra%" with an empty Extra adds no argument
// and succeeds, while a failed expansion answers false.
bool TCZExecuteAbstractAction::AddExtraParams(ICommandLineBuilder& commandLine, StringView property, StringView text) {
  if (text.empty()) return true;
  const std::optional<String> params = TryExpandExpression(property, text, TIfBlank::Allow);
  if (params && !params->empty()) commandLine.AddArgument(*params, {}, TQuoted::qtDouble);
  return params.has_value();
}

TStartFolder TCZExecuteAbstractAction::GetStartingDir(StringView executable) {
  return TStartFolder::OfProgram(executable);
}

// Looks in the start folder first, as LocateProgram does, so that a copy there wins over one found
// elsewhere.
std::optional<String> TCZExecuteAbstractAction::FindProgramFile(StringView executable, const TStartFolder& folder) {
  if (std::optional<String> found = FindInFolder(executable, folder.Path())) return found;
  return Os::FindProgram(executable, {});
}

// Fills in the executable and the start folder, in that order, because the default folder is
// derived from the executable.
bool TCZExecuteAbstractAction::LocateProgram(TProgram& program) {
  String& executable = program.Executable;
  try {
    executable = GetExecutable();
  } catch (const EVariableException& error) {
    return Fail(u"Failed to get executable : " + error.Message());
  }
  if (executable.empty()) return Fail(u"Target executable not specified.");

  try {
    program.StartDir = GetStartingDir(executable);
  } catch (const std::exception& error) {
    return FailWith(SetUpFailed, u"Failed to get starting directory : " + ExceptionMessage(error));
  }
  const String& folder = program.StartDir.Path();
  // An empty path stands for the current folder, so there is nothing to check.
  if (!folder.empty() && !Os::DirectoryExists(folder))
    return Fail(u"Error: The specified starting directory does not exist.");

  // A name found below the start folder is replaced by its full path. Otherwise it stays as
  // written: "tools/x" must then be found without that folder or the action fails, but a bare "x"
  // is passed on unchecked, leaving the process start to resolve it.
  if (const auto found = FindInFolder(executable, folder)) {
    executable = *found;
  } else if (executable.find_first_of(Os::PathDelimiters) != String::npos && !Os::FindProgram(executable, {})) {
    OnExeNotFound(executable);
    return false;
  }
  return true;
}

// Only a path that is still non-empty after expansion must exist; an empty one means that the
// program gets no input file.
bool TCZExecuteAbstractAction::LocateInputFile(TProgram& program) {
  if (InputFile.empty()) return true;
  const std::optional<String> path = TryExpandExpression(u"InputFile", InputFile, TIfBlank::Allow);
  if (!path) return false;
  program.InputFile = *path;
  return path->empty() || Os::FileExists(*path) || Fail(u"Input file doesn't exist: " + *path);
}

// Answers null after a failure that has already been logged, so the caller adds no message of its
// own.
Ref<IProcess> TCZExecuteAbstractAction::PrepareProcess(const TProgram& program, ICommandLineBuilder& commandLine) {
  try {
    const Ref<IProcess> process = NewActionProcess();
    if (!ExpandEnvironment(*process)) return nullptr;
    // Must come before GetAsString below, so that arguments added by this hook still reach the
    // process and LastCommandLine.
    BeforeExecute(commandLine);
    process->SetExecutable(program.Executable);
    process->StartDir = program.StartDir;
    process->InputFile = program.InputFile;
    process->Params = FLastCommandLine = commandLine.GetAsString();
    process->ShellMode = ShellMode;
    // Ties the process to the action's own event, through which a running program can be told to
    // end.
    process->TerminateEvent = &GetExecuteEvent();
    process->WaitForCompletion = WaitForCompletion;
    process->HideWindow = HideWindow;
    process->RedirectStdErr = RedirectStdErr;
    process->Encoding = OutputEncoding;
    return process;
  } catch (const std::exception& error) {
    FailWith(SetUpFailed, ExceptionMessage(error));
    return nullptr;
  }
}

// The fixed lines go in first and unexpanded, so a literal % in them survives; the user's lines
// follow, each expanded.
bool TCZExecuteAbstractAction::ExpandEnvironment(IProcess& process) {
  try {
    process.EnvironmentVariables = FixedEnvironment();
    for (const String& line : EnvironmentVariables) process.EnvironmentVariables.Add(ExpandExpression(line));
    return true;
  } catch (const std::exception& error) {
    return Fail(u"Error expanding environment variables : " + ExceptionMessage(error));
  }
}

void TCZExecuteAbstractAction::LogParameters(const TProgram& program, ICommandLineBuilder& commandLine) {
  if (!program.StartDir.IsCurrent()) SendMessage(u"Starting Directory: " + program.StartDir.Path());
  // Logs the builder's log form instead of FLastCommandLine, which holds passwords.
  if (const String params = GetParametersStrToLog(commandLine); !params.empty()) SendMessage(u"Parameters: " + params);
  if (ImpersonateUser) SendMessage(u"Impersonating User: " + ExpandExpression(ImpersonateUserName));
}

// Runs the process and calls exactly one of OnSuccess and OnFailure when no exception intervenes.
// The choice follows the interpreted result, so OnSuccess may receive a non-zero code that a
// subclass or script accepted.
bool TCZExecuteAbstractAction::Run(IProcess& process) {
  String message;
  const auto report = [&] {
    // The exchange empties the message, so the later calls of report don't log it twice.
    if (!message.empty()) SendMessage(std::exchange(message, {}), Error);
  };
  try {
    bool succeeded;
    if (CaptureOutput) {
      succeeded = RunCaptured(process, message);
    } else {
      process.Execute();
      succeeded = InterpretProcessResult(process, message);
      report();
    }
    succeeded ? OnSuccess(process.GetLastReturn()) : OnFailure(process.GetLastReturn());
    report();
    return succeeded;
  } catch (const std::exception&) {
    // Logs what was already gathered before Execute handles the exception as RunFailed.
    report();
    throw;
  }
}

// With live capture the output arrives through the callbacks while the group is open. Without it,
// the program has ended and been judged before the group opens, and OnProcessOutput can change the
// lines before they are logged.
bool TCZExecuteAbstractAction::RunCaptured(IProcess& process, String& message) {
  const String title = u"Output from " + process.GetExecutable();
  if (LiveCapture) {
    process.CallBack = this;
    return InGroup(title, TMessageGroupType::gtConsole, [&] {
      process.Execute();
      return InterpretProcessResult(process, message);
    });
  }
  TStringList lines;
  process.Execute(lines);
  OnProcessOutput(lines);
  const bool succeeded = InterpretProcessResult(process, message);
  return InGroup(title, TMessageGroupType::gtConsole, [&] {
    // In messages no longer than a long line's pieces, rather than in one as long as all the output.
    String text;
    for (const String& line : lines.Lines()) {
      // Sends the gathered text before a line would bring it to the limit. With a limit of 100, a
      // text of 60 and a line of 50 become two messages.
      if (!text.empty() && text.size() + line.size() >= TLineCutter::MaxLineLength)
        SendMessage(std::exchange(text, {}));
      text.append(line).append(LineBreak);
    }
    // A program that wrote nothing still gets one empty message in its group.
    if (!text.empty() || lines.Count() == 0) SendMessage(text);
    return succeeded;
  });
}

/// The group ends with an error when `work` fails or raises.
bool TCZExecuteAbstractAction::InGroup(StringView title, TMessageGroupType type, const std::function<bool()>& work) {
  if (!LogWithGroups()) return work();
  StartMessageGroup(title, type);
  bool succeeded;
  try {
    succeeded = work();
  } catch (...) {
    // Closes the group before the exception leaves, or later messages would land inside it.
    EndMessageGroup(Error);
    throw;
  }
  EndMessageGroup(succeeded ? Information : Error);
  return succeeded;
}

// Judges in a fixed order: the signal and timeout state is set before InterpretResult, which may
// read it. An unclean exit skips InterpretResult and counts as false, yet the script still runs
// and may overrule it.
bool TCZExecuteAbstractAction::InterpretProcessResult(const IProcess& process, String& message) {
  FProcessID = WaitForCompletion ? 0 : process.GetProcessID();
  // Reset for each run; an InterpretResult that calls the script itself sets it again, which
  // prevents a second call below.
  FScriptHasInterpreted = false;
  FEndedBySignal = process.GetEndedBySignal();
  SetTimedOut(EnableTimeout && process.GetTimedOut());
  const bool isClean = !WaitForCompletion || CheckProcessCleanExit(process, message);
  const bool result = isClean && InterpretResult(process.GetLastReturn());
  return FScriptHasInterpreted ? result : OnInterpretResultScript(result);
}

// The script gets the result by reference and may flip it. A script that fails makes the action
// fail, even when the program's own result was true.
bool TCZExecuteAbstractAction::OnInterpretResultScript(bool result) {
  FScriptHasInterpreted = true;
  Variant actionResult = result, returned;
  if (RunScriptEvent(InterpretEvent, {{u"ActionResult", Variant::ReferenceTo(actionResult)}}, &returned) !=
      TScriptOutcome::Failed)
    return actionResult.AsBoolean();

  constexpr StringView Rule = u"------------------------------------------------------";
  SendMessage(Rule);
  SendMessage(u"Error in OnInterpretResult : " + GetScriptByName(InterpretEvent)->ScriptLanguage, Error);
  SendMessage(returned.Type() == TVarType::Boolean && returned.AsBoolean()
                  ? u"This Action did execute successfully however an error occurred in the OnInterpretResult script."
                  : u"This Action did execute but failed, and an error occurred in the OnInterpretResult Script.");
  SendMessage(Rule);
  return false;
}

void TCZExecuteAbstractAction::OnExeNotFound(StringView executable) {
  Fail(u"Exe : " + executable + u" - does not exist!");
}

// Stays silent for a terminated program. An override also receives SetUpFailed and RunFailed,
// which are not exit codes of any program.
void TCZExecuteAbstractAction::OnFailure(int exitCode) {
  if (exitCode != IProcess::TerminatedCode)
    Fail(Format(u"Action Failed\r\n%s returned : %d", GetExecutable(), exitCode));
}

// With the default OnFailure this logs two errors: the message, then one ending in, say, "returned
// : -998". It answers false so that callers can return it directly.
bool TCZExecuteAbstractAction::FailWith(int code, StringView message) {
  SendMessage(message, Error);
  OnFailure(code);
  return false;
}

}  // namespace Norvik::Core
