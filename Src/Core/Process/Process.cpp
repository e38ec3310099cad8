#include "Core/Process/Process.h"

#include "Core/IoC/IoC.h"
#include "Core/Process/OutputReader.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {
namespace {

constexpr int HostOutput = 1;
constexpr int HostError = 2;
constexpr size_t MaxBatchLines = 8;
/// By `TCZExecuteThreadPriority`.
constexpr std::array<std::optional<int>, 4> NiceValues{std::nullopt, -5, 10, 19};

}  // namespace

/// The three streams of a captured run.
class TCZProcess::TStreams {
 public:
  TStreams(TCZProcess& process, TStringList* output) {
    const auto read = [&](auto deliver) {
      return std::make_unique<TOutputReader>(process.Encoding, output ? 1 : MaxBatchLines,
                                             [&process, output, deliver](StringView lines) {
                                               if (output) output->Add(lines);
                                               if (process.CallBack) (process.CallBack->*deliver)(process, lines);
                                             });
    };
    if (process.RedirectStdOut) FReaders[0] = read(&IStdIOCallback::OnStdOutData);
    if (process.RedirectStdErr) FReaders[1] = read(&IStdIOCallback::OnStdErrData);
    if (!TrimmedView(process.InputFile).empty()) {
      if (!Os::FileExists(process.InputFile)) throw Exception(u"IProcess - InputFile not found!");
      FInputFile.emplace(process.InputFile, Os::TOpenMode::Read);
    } else if (process.RedirectStdIn) {
      FInput.emplace(Os::TPipe::TDirection::ToChild);
    }
  }

  /// Returns the ends to close once the child has started. That of the input stays open, so no write raises SIGPIPE.
  [[nodiscard]] std::array<Os::THandle, 2> Connect(Os::TSpawnOptions& options) {
    if (FInputFile) options.Input = FInputFile->Descriptor();
    if (FInput) options.Input = FInput->ChildsEnd.Get();
    std::array ends{FReaders[0] ? FReaders[0]->TakeChildsEnd() : Os::THandle(),
                    FReaders[1] ? FReaders[1]->TakeChildsEnd() : Os::THandle()};
    options.Output = ends[0] ? ends[0].Get() : HostOutput;
    options.Error = ends[1] ? ends[1].Get() : HostError;
    return ends;
  }

  /// Adds what a wait must look out for.
  void AddInterests(std::vector<int>& readable, int& writable, Os::TMilliSeconds& dueTime) {
    for (const auto& reader : FReaders) {
      if (!reader) continue;
      readable.push_back(reader->Descriptor());
      dueTime = std::min(dueTime, reader->DueTime());
    }
    if (!FInput) return;
    readable.push_back(FInputQueued.Descriptor());
    const std::lock_guard guard(FInputLock);
    FInputQueued.Reset();
    FPendingInput.erase(0, FInput->Write(FPendingInput));
    if (!FPendingInput.empty()) writable = FInput->OurEnd.Get();
  }

  void ForEachReader(auto work) {
    for (const auto& reader : FReaders) {
      if (reader) std::invoke(work, *reader);
    }
  }

  bool QueueInput(StringView text) {
    if (!FInput) return false;
    const std::lock_guard guard(FInputLock);
    FPendingInput += ToUtf8(text);
    FInputQueued.Set();
    return true;
  }

 private:
  std::array<std::unique_ptr<TOutputReader>, 2> FReaders;
  std::optional<Os::TFile> FInputFile;
  std::optional<Os::TPipe> FInput;
  std::mutex FInputLock;
  TBytes FPendingInput;
  Os::TEvent FInputQueued;
};

TCZProcess::TCZProcess() = default;

TCZProcess::~TCZProcess() {
  if (FChild && !FTimedOut) FChild->Terminate();
}

void IProcess::SetExecutable(StringView executable) { FExecutable = StripQuotes(executable); }

void IProcess::SetImpersonateUserName(StringView name) {
  const size_t backslash = name.find(u'\\');
  FUserName =
      backslash == StringView::npos ? String(name) : name.substr(backslash + 1) + u"@" + name.substr(0, backslash);
}

String TCZProcess::GetLastErrorMessage() const { return Os::SysErrorMessage(FLastReturn); }

int TCZProcess::Execute() { return Run(nullptr); }

int TCZProcess::Execute(TStringList& output) {
  CallBack = nullptr;
  return Run(&output);
}

int TCZProcess::Run(TStringList* output) {
  SetRun(nullptr, nullptr);
  FLastReturn = 0;
  FWasTerminated = FTimedOut = FEndedBySignal = false;
  if (TrimmedView(GetExecutable()).empty()) throw Exception(u"IProcess - Executable property not set");
  return FLastReturn = WaitForCompletion && (CallBack || output) ? RunCaptured(output) : RunPlain();
}

int TCZProcess::RunPlain() {
  Os::TSpawnOptions options = SpawnOptions();
  if (!HideWindow) {
    options.Output = HostOutput;
    options.Error = HostError;
  }
  Start(std::move(options));
  if (WaitForCompletion) return Wait(nullptr);
  SetRun(nullptr, nullptr);
  return StillActive;
}

int TCZProcess::RunCaptured(TStringList* output) {
  TStreams streams(*this, output);
  const Finally endRun([&] { SetRun(nullptr, nullptr); });
  {
    Os::TSpawnOptions options = SpawnOptions();
    const auto childsEnds = streams.Connect(options);
    Start(std::move(options));
  }
  SetRun(FChild, &streams);
  try {
    const int result = Wait(&streams);
    streams.ForEachReader(&TOutputReader::Finish);
    return result;
  } catch (...) {
    Terminate();
    throw;
  }
}

Os::TSpawnOptions TCZProcess::SpawnOptions() {
  if (ProcessorAffinity != 0 && (ProcessorAffinity & ~Os::TSystemUtils::GetSystemProcessorAffinity()))
    throw Exception(Format(u"Process affinity mask %u is not valid on this system.", ProcessorAffinity));
  return {.Program = GetExecutable(),
          .Arguments = ShellMode ? Os::SplitShellCommandLine(Params) : Os::SplitCommandLine(Params),
          .StartFolder = StartDir.IsCurrent() ? Os::GetCurrentDir() : StartDir.Path(),
          .Nice = NiceValues.at(static_cast<size_t>(ThreadPriority)),
          .Processors = ProcessorAffinity};
}

void TCZProcess::Start(Os::TSpawnOptions options) {
  try {
    // Before the environment changes, since a bare name is looked for in the build's PATH.
    options.Program = Os::LocateProgram(GetExecutable(), options.Environment);
    if (Environment) options.Environment = *Environment;
    if (ImpersonateUser && !ImpersonateUserNetCredsOnly)
      options.RunAs(Os::LogOn(GetImpersonateUserName(), ImpersonateUserPassword));
    options.Environment.ApplyValues(EnvironmentVariables.Lines());
    SetRun(std::make_shared<Os::TChildProcess>(options), nullptr);
  } catch (const Os::EOSError& error) {
    FLastReturn = error.Code();
    if (!ImpersonateUser) throw Exception(Os::FailedToExecute(error));
    throw Exception(Format(u"Failed to execute program %s as user %s. Error : %s", GetExecutable(),
                           GetImpersonateUserName(), error.Message()));
  }
  FProcessID = FChild->Id();
  FDialogMonitor = UseDialogMonitor ? CreateDialogMonitor(*FChild) : nullptr;
}

int TCZProcess::Wait(TStreams* streams) {
  constexpr size_t ChildEnded = 0, TerminateRequested = 1;
  const Os::TMilliSeconds end = Timeout == 0 ? Os::Infinite : Os::TickCount() + Os::TMilliSeconds(Timeout);
  while (Os::TickCount() < end) {
    std::vector readable{FChild->Descriptor(), TerminateEvent ? TerminateEvent->Descriptor() : -1};
    int writable = -1;
    Os::TMilliSeconds due = end;
    if (streams) streams->AddInterests(readable, writable, due);
    const auto ready = Os::WaitForDescriptors(
        readable, writable, due == Os::Infinite ? due : std::max(due - Os::TickCount(), Os::TMilliSeconds()));
    if (ready == ChildEnded) return ResultOfChild();
    if (ready == TerminateRequested && TerminateEvent->WaitFor(Os::TMilliSeconds())) {
      Terminate();
      return ResultOfChild();
    }
    if (streams) streams->ForEachReader(&TOutputReader::Read);
  }
  FTimedOut = true;
  if (TerminateOnTimeout && !FChild->ExitCode()) Terminate();
  return ResultOfChild();
}

int TCZProcess::ResultOfChild() {
  FEndedBySignal = FChild->EndedBySignal();
  if (FWasTerminated) return TerminatedCode;
  if (FDialogMonitor && FDialogMonitor->GetDialogState() == ICZDialogMonitor::TState::Terminated)
    return ICZDialogMonitor::ExitCode;
  return FChild->ExitCode().value_or(StillActive);
}

void TCZProcess::SetRun(TChild child, TStreams* streams) {
  const std::lock_guard guard(FLock);
  FChild = std::move(child);
  FStreams = streams;
}

void TCZProcess::Terminate() {
  std::unique_lock guard(FLock);
  const TChild child = FChild;
  if (!child) return;
  FWasTerminated = true;
  guard.unlock();
  child->Terminate();
}

bool TCZProcess::WriteString(StringView text) {
  const std::lock_guard guard(FLock);
  return FStreams && FStreams->QueueInput(text);
}

Ref<IProcess> TProcess::NewProcess() {
  // Programs may run before `InitCore` has registered the kind, and then they are real.
  return TCoreIoC::IsRegistered<IProcess>() ? TCoreIoC::Resolve<IProcess>() : New<TCZProcess>();
}

void RegisterProcessTypes() {
  if (!TCoreIoC::IsRegistered<IProcess>()) TCoreIoCRegister::RegisterType<IProcess, TCZProcess>(TLifetime::PerResolve);
}

}  // namespace Norvik::Core
