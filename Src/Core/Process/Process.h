#pragma once

#include "Core/Process/DialogMonitor.h"
#include "Core/Process/StartFolder.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

class IProcess;

CZ_ENUM(TCZExecuteThreadPriority, tpNormal, tpAboveNormal, tpBelowNormal, tpIdle);

/// Takes a program's output on the thread that called `Execute`: up to eight lines at a time, joined by CR LF.
/// An exception ends the program and leaves `Execute`.
class IStdIOCallback {
 public:
  virtual void OnStdOutData(IProcess& process, StringView data) = 0;
  virtual void OnStdErrData(IProcess& process, StringView data) = 0;

 protected:
  ~IStdIOCallback() = default;
};

/// Runs a program, once for each `Execute`. A run that is waited for and has a callback or a list is captured; any
/// other is plain, and ignores the settings for streams. Other threads may call `Terminate` and `WriteString`.
/// `TCZProcess` runs real programs; the container makes whichever is registered, so that a test can stand in for one.
class IProcess : public TWeakReferencedObject {
 public:
  /// What `Execute` answers for a program that still runs, and for one that we ended.
  static constexpr int StillActive = 259;
  static constexpr int TerminatedCode = 1001;

  /// Drops one pair of enclosing quotes.
  void SetExecutable(StringView executable);
  const String& GetExecutable() const { return FExecutable; }
  String Params;
  /// All that follows the word "-c" in `Params` is one argument.
  bool ShellMode{false};
  /// A folder that a user's text names reaches here only as the guard judged it.
  TStartFolder StartDir;
  /// When set, the program's whole environment in place of the process-wide one.
  std::optional<Os::TEnvironment> Environment;
  /// "name=value" lines, on top of that environment.
  TStringList EnvironmentVariables;
  TCZExecuteThreadPriority ThreadPriority{TCZExecuteThreadPriority::tpNormal};
  /// A bit for each processor; 0 for all.
  uint32_t ProcessorAffinity{0};
  /// When off, a plain run writes to the host's streams.
  bool HideWindow{true};
  bool UseDialogMonitor{false};

  /// A stream that is not redirected is the host's.
  bool RedirectStdOut{true};
  bool RedirectStdErr{true};
  bool RedirectStdIn{false};
  String InputFile;
  TEncoding Encoding;
  IStdIOCallback* CallBack{nullptr};

  bool WaitForCompletion{true};
  /// In milliseconds; 0 for none.
  uint32_t Timeout{0};
  bool TerminateOnTimeout{true};
  const Os::TEvent* TerminateEvent{nullptr};

  bool ImpersonateUser{false};
  /// Then the program runs as the caller.
  bool ImpersonateUserNetCredsOnly{false};
  String ImpersonateUserPassword;
  /// "domain\user" becomes "user@domain".
  void SetImpersonateUserName(StringView name);
  const String& GetImpersonateUserName() const { return FUserName; }

  /// The exit code. Raises when the program cannot be started.
  virtual int Execute() = 0;
  /// Clears the callback, and appends the lines of both streams to `output`.
  virtual int Execute(TStringList& output) = 0;
  /// Ends a program that is waited for, with its group.
  virtual void Terminate() = 0;
  /// Queues text for standard input, as UTF-8. False unless a captured run with `RedirectStdIn` is going on.
  virtual bool WriteString(StringView text) = 0;
  bool WriteLn(StringView text) { return WriteString(text + LineBreak); }

  /// The exit code, or the system's error code after a failed start.
  virtual int GetLastReturn() const = 0;
  virtual String GetLastErrorMessage() const = 0;
  virtual bool GetTimedOut() const = 0;
  virtual bool GetEndedBySignal() const = 0;
  virtual int GetProcessID() const = 0;
  /// Null unless the last start used one.
  virtual const Ref<ICZDialogMonitor>& GetErrorDialogMonitor() const = 0;

 private:
  String FExecutable;
  String FUserName;
};

/// Runs real programs.
class TCZProcess final : public IProcess {
 public:
  TCZProcess();
  /// Ends what the finished program of a plain run left in its group.
  ~TCZProcess() override;

  int Execute() override;
  int Execute(TStringList& output) override;
  void Terminate() override;
  bool WriteString(StringView text) override;

  int GetLastReturn() const override { return FLastReturn; }
  String GetLastErrorMessage() const override;
  bool GetTimedOut() const override { return FTimedOut; }
  bool GetEndedBySignal() const override { return FEndedBySignal; }
  int GetProcessID() const override { return FProcessID; }
  const Ref<ICZDialogMonitor>& GetErrorDialogMonitor() const override { return FDialogMonitor; }

 private:
  class TStreams;
  using TChild = std::shared_ptr<Os::TChildProcess>;

  int Run(TStringList* output);
  int RunPlain();
  int RunCaptured(TStringList* output);
  Os::TSpawnOptions SpawnOptions();
  void Start(Os::TSpawnOptions options);
  int Wait(TStreams* streams);
  int ResultOfChild();
  void SetRun(TChild child, TStreams* streams);

  int FLastReturn{0};
  bool FTimedOut{false};
  bool FEndedBySignal{false};
  std::atomic<int> FProcessID{0};
  std::atomic<bool> FWasTerminated{false};
  Ref<ICZDialogMonitor> FDialogMonitor;

  /// Guards the next two, which only the running thread changes.
  std::mutex FLock;
  TChild FChild;
  TStreams* FStreams{nullptr};
};

struct TProcess {
  /// Whatever the container makes: `TCZProcess`, unless another kind was registered before `InitCore`.
  static Ref<IProcess> NewProcess();
};

/// Lets the container make a new process for each resolve.
void RegisterProcessTypes();

}  // namespace Norvik::Core
