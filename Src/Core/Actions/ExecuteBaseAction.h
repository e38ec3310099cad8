#pragma once

#include "Core/Actions/Destination.h"
#include "Core/Actions/MultiExecAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/Process/SwitchTable.h"

namespace Norvik::Core {

/// The base of an action that is one run of one program. A subclass names the program and adds its arguments; checking,
/// logging and judging the result happen here.
class TCZExecuteAbstractAction : public TCZMultiExecAction, public IStdIOCallback {
  CZ_CLASS(TCZExecuteAbstractAction, TCZMultiExecAction)
 public:
  TCZExecuteAbstractAction() { SetCanTerminate(true); }

  /// Both are expanded, and then passed on as they are.
  String ExtraCmdLineParamsAtStart;
  String ExtraCmdLineParamsAtEnd;
  /// "name=value" lines, which are expanded.
  TStringList EnvironmentVariables;

  virtual bool GetLogProcessParameters() const { return FLogProcessParameters; }
  virtual void SetLogProcessParameters(bool log) { FLogProcessParameters = log; }
  /// The parameters of the last run, passwords included.
  const String& LastCommandLine() const { return FLastCommandLine; }
  /// Of the last program that was not waited for; otherwise 0.
  int GetProcessID() const { return FProcessID; }

 protected:
  // Settings for a subclass to fix or to publish. `IProcess` explains most of them.
  bool WaitForCompletion{true};
  bool HideWindow{true};
  bool CaptureOutput{true};
  /// When off, the output is logged at the end, as one message.
  bool LiveCapture{true};
  bool RedirectStdErr{false};
  bool ShellMode{false};
  String InputFile;
  TEncoding OutputEncoding;

  bool Execute() override;
  void InitialiseScriptParams(TBuildScript& script) override;

  // The hooks, in the order of a run. False from one of the first three ends it quietly.
  virtual bool BeforeGetCommandLine() { return true; }
  virtual bool GetCommandLine(ICommandLineBuilder& /*commandLine*/) { return true; }
  virtual bool AfterGetCommandLine() { return true; }
  /// The program to run, already expanded: a literal % in its name must reach the system as one.
  virtual String GetExecutable() = 0;
  /// The folder of the program unless overridden. One that a user's text names is judged as a destination
  /// (`TryExpandStartFolder`), since what the program writes by a relative name lands there.
  virtual TStartFolder GetStartingDir(StringView executable);
  virtual void OnExeNotFound(StringView executable);
  /// The file that runs for `executable` started in `folder`, when one is there: below the folder, or else where the
  /// name leads from here or through the search path.
  static std::optional<String> FindProgramFile(StringView executable, const TStartFolder& folder);
  virtual void BeforeExecute(ICommandLineBuilder& /*commandLine*/) {}
  /// "name=value" lines that the program gets, as they are, beneath `EnvironmentVariables`. Files never hold them.
  virtual TStringList FixedEnvironment() const { return {}; }
  virtual bool LogWithGroups() const { return true; }
  virtual String GetParametersStrToLog(ICommandLineBuilder& commandLine) { return commandLine.GetAsLogString(); }
  void OnStdOutData(IProcess&, StringView data) override { SendLines(data, Information); }
  void OnStdErrData(IProcess&, StringView data) override { SendLines(data, Error); }
  /// Only without live capture.
  virtual void OnProcessOutput(TStringList& /*lines*/) {}
  virtual bool InterpretResult(int exitCode) { return exitCode == 0; }
  virtual void OnSuccess(int /*exitCode*/) {}
  virtual void OnFailure(int exitCode);

  /// Expands the values of a switch table (`AddSwitches`) through this action: a required one that expands to nothing
  /// fails, and a file or folder that the program writes is judged as a destination (`TryExpandDestination`).
  TSwitchExpander SwitchExpander() {
    return {[this](StringView caption, StringView text, TRequired required) {
              return TryExpandExpression(caption, text, required == TRequired::Yes ? TIfBlank::Fail : TIfBlank::Allow);
            },
            [this](StringView caption, StringView text, TRequired required) {
              RefuseUndeclaredOutput(text);
              return TryExpandDestination(*this, caption, text, Os::TGuardedOperation::Write,
                                          required == TRequired::Yes ? TIfBlank::Fail : TIfBlank::Allow);
            }};
  }

  bool InterpretProcessResult(const IProcess& process, String& message);
  /// Whether a signal ended the program that `InterpretResult` judges, whose exit code is then 128 + the signal.
  bool GetEndedBySignal() const { return FEndedBySignal; }
  /// Lets the event "OnInterpretResult" change a result. When `InterpretResult` calls it, it is not run again.
  bool OnInterpretResultScript(bool result);

 private:
  struct TProgram {
    String Executable;
    TStartFolder StartDir;
    String InputFile;
  };

  bool BuildCommandLine(ICommandLineBuilder& commandLine);
  bool AddExtraParams(ICommandLineBuilder& commandLine, StringView property, StringView text);
  bool LocateProgram(TProgram& program);
  bool LocateInputFile(TProgram& program);
  Ref<IProcess> PrepareProcess(const TProgram& program, ICommandLineBuilder& commandLine);
  bool ExpandEnvironment(IProcess& process);
  void LogParameters(const TProgram& program, ICommandLineBuilder& commandLine);
  bool Run(IProcess& process);
  bool RunCaptured(IProcess& process, String& message);
  bool InGroup(StringView title, TMessageGroupType type, const std::function<bool()>& work);
  bool FailWith(int code, StringView message);

  bool FLogProcessParameters{true};
  bool FScriptHasInterpreted{false};
  bool FEndedBySignal{false};
  String FLastCommandLine;
  int FProcessID{0};
};

}  // namespace Norvik::Core
