#include "Platform/Os/Console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/Descendants.h"

namespace Norvik::Os {
namespace {

std::atomic<bool> stopSignalled = false;
std::atomic<void (*)()> wakeOnSignal = nullptr;

/// A standard stream that is closed gets the null device, or a file of ours would take its number and be written to.
/// This comes before the library's globals, some of which hold descriptors.
[[gnu::constructor(101)]] void ReserveStandardStreams() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(stream, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;  // gets the lowest free number
  }
}

/// How a signal whose default would end the program, without a word and leaving its build and its children, is taken.
enum class TTaking {
  /// It stops the build, also when the program was started to ignore it.
  Stop,
  /// It stops the build, unless the program was started to ignore it, as `nohup` ignores SIGHUP.
  StopUnlessIgnored,
  Ignore,
};

struct TStopSignal {
  int Number;
  TTaking Taking;
};

/// Besides these, the real-time signals that the C library leaves to programs stop a build unless ignored. A broken
/// pipe fails the write, as it does once the reader has gone. A fault of the program itself (SIGSEGV, SIGBUS, SIGILL,
/// SIGFPE, SIGTRAP) keeps its default; see `OnStopSignal` for those that the program may send itself. A program that
/// we start gets the default of each.
constexpr TStopSignal StopSignals[] = {
    {SIGINT, TTaking::Stop},
    {SIGTERM, TTaking::Stop},
    {SIGHUP, TTaking::StopUnlessIgnored},
    {SIGQUIT, TTaking::StopUnlessIgnored},
    {SIGUSR1, TTaking::StopUnlessIgnored},
    {SIGUSR2, TTaking::StopUnlessIgnored},
    {SIGALRM, TTaking::StopUnlessIgnored},
    {SIGVTALRM, TTaking::StopUnlessIgnored},
    {SIGPROF, TTaking::StopUnlessIgnored},
    {SIGIO, TTaking::StopUnlessIgnored},
    {SIGPWR, TTaking::StopUnlessIgnored},
    {SIGSTKFLT, TTaking::StopUnlessIgnored},
    {SIGXCPU, TTaking::StopUnlessIgnored},
    {SIGXFSZ, TTaking::StopUnlessIgnored},
    {SIGABRT, TTaking::StopUnlessIgnored},
    {SIGSYS, TTaking::StopUnlessIgnored},
    {SIGPIPE, TTaking::Ignore},
};

/// What the program or the system sent: a write past the file-size limit (`ulimit -f`) fails with EFBIG, as any
/// write that cannot be made does; `abort`, or a system call that a filter refuses, ends the program as it would
/// have. Any other sender stops the build.
void OnStopSignal(int number, siginfo_t* info, void*) {
  const int interruptedError = errno;
  const bool isOwn = info->si_code > 0 || info->si_pid == getpid();  // positive codes are the system's
  if (isOwn && number == SIGXFSZ) return;
  if (isOwn && (number == SIGABRT || number == SIGSYS)) {
    signal(number, SIG_DFL);
    raise(number);  // delivered once the handler returns
    return;
  }
  stopSignalled = true;
  wakeOnSignal.load()();
  errno = interruptedError;
}

void Take(int number, TTaking taking) {
  struct sigaction inherited {};
  if (taking == TTaking::StopUnlessIgnored && sigaction(number, nullptr, &inherited) == 0 &&
      inherited.sa_handler == SIG_IGN)
    return;
  struct sigaction action {};
  if (taking == TTaking::Ignore) {
    action.sa_handler = SIG_IGN;
  } else {
    action.sa_sigaction = OnStopSignal;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
  }
  sigaction(number, &action, nullptr);
}

}  // namespace

std::vector<String> GetProcessArguments() {
  // Each argument ends with a null character.
  const std::vector<String> pieces =
      SplitAt(FromUtf8(ReadFileBytes(u"/proc/self/cmdline", ReadBounds::SystemFile)), u'\0');
  if (pieces.size() < 2) return {};
  return {pieces.begin() + 1, pieces.end() - 1};
}

bool IsTerminal(TConsoleStream stream) { return isatty(static_cast<int>(stream)); }

std::optional<int> FindConsoleWidth() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

bool WriteToConsole(TConsoleStream stream, TBytesView bytes) {
  pollfd target{.fd = static_cast<int>(stream), .events = POLLOUT};
  while (!bytes.empty()) {
    const ssize_t written = write(target.fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(written);
    } else if (errno == EAGAIN) {  // whoever shares the stream has made it non-blocking
      poll(&target, 1, -1);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

void InstallConsoleHandlers(void (*wake)()) {
  wakeOnSignal = wake;
  for (const auto& [number, taking] : StopSignals) Take(number, taking);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Take(number, TTaking::StopUnlessIgnored);
  // A build still runs where the system refuses, as a sandbox may.
  AdoptOrphans();
}

bool WasStopSignalled() { return stopSignalled; }

}  // namespace Norvik::Os
