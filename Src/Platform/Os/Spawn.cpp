#include "Platform/Os/Spawn.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <mutex>
#include <thread>
#include <tuple>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/Pipe.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

constexpr TMilliSeconds TerminationGrace{2000};
constexpr int StreamCount = 3;

/// Texts in the form that `execve` takes.
class TStringArray {
 public:
  void Add(StringView text) {
    if (text.find(u'\0') != StringView::npos) throw EOSError(EINVAL);
    FTexts.push_back(ToNativeText(text));
  }

  /// Valid until the next `Add`.
  char* const* Pointers() {
    FPointers.clear();
    for (TBytes& text : FTexts) FPointers.push_back(text.data());
    FPointers.push_back(nullptr);
    return FPointers.data();
  }

 private:
  std::vector<TBytes> FTexts;
  std::vector<char*> FPointers;
};

/// All that the child needs, prepared beforehand: it shares our memory, so it may only make system calls.
struct TLaunch {
  const char* Program;
  char* const* Arguments;
  char* const* Environment;
  const char* Folder;
  std::array<int, StreamCount> Streams;
  /// A pipe that takes `errno` when the start fails, and that a successful one closes.
  int Report;
  const TSpawnOptions& Options;
};

bool ConnectStreams(std::array<int, StreamCount> streams) {
  // All are moved out of the way first, since one may have the number that another is to get.
  for (int& stream : streams) {
    const int copy = stream == NullDevice ? -1 : fcntl(stream, F_DUPFD_CLOEXEC, StreamCount);
    stream = copy >= 0 ? copy : fcntl(open("/dev/null", O_RDWR | O_CLOEXEC), F_DUPFD_CLOEXEC, StreamCount);
  }
  for (int number = 0; number < StreamCount; ++number) {
    if (dup2(streams[number], number) < 0) return false;
  }
  return close_range(StreamCount, ~0u, CLOSE_RANGE_CLOEXEC) == 0 || errno == ENOSYS || errno == EINVAL;
}

void ResetSignals() {
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  for (int number = 1; number < NSIG; ++number) sigaction(number, &plain, nullptr);
  sigprocmask(SIG_SETMASK, &plain.sa_mask, nullptr);
}

bool SetScheduling(const TSpawnOptions& options) {
  if (options.Nice) setpriority(PRIO_PROCESS, 0, *options.Nice);
  if (options.Processors == 0) return true;
  const unsigned long mask = options.Processors;
  return syscall(SYS_sched_setaffinity, 0, sizeof mask, &mask) == 0;
}

/// The library's own functions would try to change the parent's threads too.
bool BecomeUser(const std::optional<TUserAccount>& user) {
  if (!user || (user->UserId == geteuid() && user->UserId != 0)) return true;
  return syscall(SYS_setgroups, user->Groups.size(), user->Groups.data()) == 0 &&
         syscall(SYS_setgid, user->GroupId) == 0 && syscall(SYS_setuid, user->UserId) == 0;
}

[[noreturn]] void BecomeProgram(const TLaunch& launch) {
  if (setsid() >= 0 && ConnectStreams(launch.Streams) && SetScheduling(launch.Options) &&
      BecomeUser(launch.Options.User) && chdir(launch.Folder) == 0) {
    ResetSignals();
    execve(launch.Program, launch.Arguments, launch.Environment);
  }
  const int error = errno;
  std::ignore = write(launch.Report, &error, sizeof error);
  _exit(127);
}

/// `vfork` costs the same however large we are, and unlike `posix_spawn` leaves room for any set-up in the child.
[[gnu::noinline]] pid_t Fork(const TLaunch& launch) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);              // none of our handlers may run in the child
  const pid_t id = launch.Options.User ? fork() : vfork();  // another user must not share our memory
  if (id == 0) BecomeProgram(launch);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (id < 0) throw EOSError(error);
  return id;
}

/// The system says only "No such file or directory" when the interpreter that a script names is missing.
EOSError StartError(int error, const char* program, const char* folder) {
  if (error != ENOENT || access(folder, F_OK) != 0) return EOSError(error);
  std::array<char, 256> head{};
  const THandle file(open(program, O_RDONLY | O_CLOEXEC));
  const ssize_t size = file ? Uninterrupted([&] { return read(file.Get(), head.data(), head.size()); }) : -1;
  const std::string_view text(head.data(), std::max<ssize_t>(size, 0));
  if (!text.starts_with("#!")) return EOSError(error);
  const size_t start = text.find_first_not_of(" \t", 2);
  const size_t end = text.find_first_of(" \t\r\n", start);
  if (start == std::string_view::npos || end == std::string_view::npos) return EOSError(error);
  const String interpreter = FromNativePath(TBytesView(text.substr(start, end - start)));
  return EOSError(error, SysErrorMessage(error) + u": the script's interpreter \"" + interpreter + u"\" is missing");
}

void Reap(pid_t id) {
  Uninterrupted([&] { return waitpid(id, nullptr, 0); });
}

/// If we were started with SIGCHLD ignored, the system would throw every exit code away.
void KeepExitCodes() {
  struct sigaction action;
  if (sigaction(SIGCHLD, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) signal(SIGCHLD, SIG_DFL);
}

std::mutex StartListenerLock;
std::function<void(const TSpawnOptions&)> StartListener;

void AnnounceStart(const TSpawnOptions& options) {
  std::function<void(const TSpawnOptions&)> listener;
  {
    const std::lock_guard lock(StartListenerLock);
    listener = StartListener;
  }
  if (listener) listener(options);
}

pid_t Start(const TSpawnOptions& options) {
  AnnounceStart(options);
  const String program = LocateProgram(options.Program, options.Environment);
  TStringArray arguments, environment;
  arguments.Add(program);
  for (const String& argument : options.Arguments) arguments.Add(argument);
  for (const auto& [name, value] : options.Environment.Entries()) environment.Add(name + u"=" + value);
  const TBytes path = ToNativePath(program);
  const TBytes folder = ToNativePath(options.StartFolder.empty() ? GetCurrentDir() : options.StartFolder);

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw EOSError(errno);
  const THandle reader(ends[0]);
  THandle writer(ends[1]);
  KeepExitCodes();
  const pid_t id = Fork({path.c_str(),
                         arguments.Pointers(),
                         environment.Pointers(),
                         folder.c_str(),
                         {options.Input, options.Output, options.Error},
                         writer.Get(),
                         options});
  writer = {};
  if (int error = 0; Uninterrupted([&] { return read(reader.Get(), &error, sizeof error); }) > 0) {
    Reap(id);
    throw StartError(error, path.c_str(), folder.c_str());
  }
  return id;
}

/// The child has not been reaped, so its id is still the id of its group.
void EndGroup(const TProcessHandle& leader) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    kill(-leader.Id(), signal);
    const TProcessHandle* const waited[] = {&leader};
    WaitForEnds(waited, TDeadline::InRealTime(TerminationGrace));
  }
}

TProcessHandle HoldChild(pid_t id) {
  try {
    return TProcessHandle::OfChild(id);
  } catch (const EOSError&) {
    kill(-id, SIGKILL);
    Reap(id);
    throw;
  }
}

/// Leaves the child to be reaped later.
siginfo_t EndOf(pid_t id) {
  siginfo_t end = {};
  if (waitid(P_PID, id, &end, WEXITED | WNOHANG | WNOWAIT) != 0) throw EOSError(errno);
  return end;
}

/// One thread that reaps the children that nobody waits for, and empties the pipes that nobody reads.
class TReaper {
 public:
  static TReaper& Instance() {
    static auto& reaper = *new TReaper;  // never destroyed, like its thread
    return reaper;
  }

  void Adopt(TProcessHandle child) {
    const std::lock_guard guard(FLock);
    FOrphans.push_back(std::move(child));
    FChanged.Set();
  }

  void Drain(THandle pipe) {
    const std::lock_guard guard(FLock);
    FPipes.push_back(std::move(pipe));
    FChanged.Set();
  }

 private:
  TReaper() : FChangedDescriptor(FChanged.Descriptor()) { std::thread(&TReaper::Run, this).detach(); }

  void Run() {
    for (;;) WaitForReadable(ReapEnded());
  }

  /// Returns what to wait for next.
  std::vector<int> ReapEnded() {
    const std::lock_guard guard(FLock);
    FChanged.Reset();
    std::erase_if(FOrphans,
                  [](const TProcessHandle& orphan) { return orphan.HasEnded() && (Reap(orphan.Id()), true); });
    std::array<char, 0x4000> waste;
    std::erase_if(FPipes, [&](const THandle& pipe) { return !ReadAvailable(pipe, waste); });
    std::vector<int> descriptors{FChangedDescriptor};
    for (const THandle& pipe : FPipes) descriptors.push_back(pipe.Get());
    for (const TProcessHandle& orphan : FOrphans) descriptors.push_back(orphan.Descriptor());
    return descriptors;
  }

  std::mutex FLock;
  std::vector<TProcessHandle> FOrphans;
  std::vector<THandle> FPipes;
  TEvent FChanged;
  const int FChangedDescriptor;
};

constexpr StringView DefaultSearchPath = u"/usr/bin:/bin";
constexpr StringView Extension = u".exe";

bool IsBareName(StringView program) { return program.find_first_of(PathDelimiters) == StringView::npos; }

std::optional<String> FindExactProgram(StringView program, const TEnvironment& environment) {
  if (!IsBareName(program)) return FileExists(program) ? std::optional(AbsolutePath(program)) : std::nullopt;
  for (const String& folder : SplitAt(environment.Find(u"PATH").value_or(String(DefaultSearchPath)), u':')) {
    const String candidate = AbsolutePath(CombinePath(folder, program));
    if (!folder.empty() && IsExecutable(candidate)) return candidate;
  }
  return std::nullopt;
}

/// What the system's "No such file or directory" leaves unsaid: what was looked for, and where.
String NotFound(StringView program, const TEnvironment& environment) {
  const bool isBare = IsBareName(program);
  const auto named = [&](StringView name) { return isBare ? u"\"" + name + u"\"" : AbsolutePath(name); };
  String names = named(program);
  if (EndsWithText(program, Extension)) names += u" nor " + named(program.substr(0, program.size() - Extension.size()));
  const String missing = SysErrorMessage(ENOENT);
  if (!isBare) return Format(u"%s: no program at %s", missing, names);
  const std::optional<String> path = environment.Find(u"PATH");
  if (!path) return Format(u"%s: no program %s in %s, since PATH is not set", missing, names, DefaultSearchPath);
  if (path->empty()) return Format(u"%s: no program %s, since PATH is empty", missing, names);
  return Format(u"%s: no program %s in PATH=%s", missing, names, *path);
}

}  // namespace

std::optional<String> FindProgram(StringView program, const TEnvironment& environment) {
  std::optional<String> found = FindExactProgram(program, environment);
  if (found || !EndsWithText(program, Extension)) return found;
  return FindExactProgram(program.substr(0, program.size() - Extension.size()), environment);
}

String FailedToExecute(const EOSError& reason) {
  return Format(u"Failed to execute program. Error : %s", reason.Message());
}

String LocateProgram(StringView program, const TEnvironment& environment) {
  std::optional<String> found = FindProgram(program, environment);
  if (!found) throw EOSError(ENOENT, NotFound(program, environment));
  return std::move(*found);
}

void ListenToStarts(std::function<void(const TSpawnOptions&)> listener) {
  const std::lock_guard lock(StartListenerLock);
  StartListener = std::move(listener);
}

TChildProcess::TChildProcess(const TSpawnOptions& options) : FId(Start(options)), FHandle(HoldChild(FId)) {}

TChildProcess::~TChildProcess() {
  if (FHandle.HasEnded()) {
    Reap(FId);
  } else {
    TReaper::Instance().Adopt(std::move(FHandle));
  }
}

std::optional<int> TChildProcess::ExitCode() const {
  const siginfo_t end = EndOf(FId);
  if (end.si_pid == 0) return std::nullopt;
  return end.si_code == CLD_EXITED ? end.si_status : 128 + end.si_status;
}

std::optional<int> TChildProcess::WaitFor(const TDeadline& deadline, const TEvent* abort) const {
  const int descriptors[] = {abort ? abort->Descriptor() : -1, Descriptor()};
  return WaitForReadable(descriptors, deadline) == 1u ? ExitCode() : std::nullopt;
}

void TChildProcess::Terminate() const { EndGroup(FHandle); }

bool TChildProcess::EndedBySignal() const {
  const siginfo_t end = EndOf(FId);
  return end.si_pid != 0 && end.si_code != CLD_EXITED;
}

void TSpawnOptions::RunAs(TUserAccount user) {
  Environment.Set(u"HOME", user.Home);
  Environment.Set(u"USER", user.Name);
  Environment.Set(u"LOGNAME", user.Name);
  User = std::move(user);
}

void DrainInBackground(THandle pipe) { TReaper::Instance().Drain(std::move(pipe)); }

}  // namespace Norvik::Os
