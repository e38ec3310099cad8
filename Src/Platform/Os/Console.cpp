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

void OnStopSignal(int) {
  const int interruptedError = errno;
  stopSignalled = true;
  wakeOnSignal.load()();
  errno = interruptedError;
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
  std::signal(SIGPIPE, SIG_IGN);

  wakeOnSignal = wake;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGINT, SIGTERM}) sigaction(number, &action, nullptr);
  // A closed terminal or a dropped connection stops the build as SIGTERM does, and so does each signal whose default
  // would end the program without a word, unless it was started to ignore that one, as `nohup` ignores SIGHUP.
  for (const int number : {SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
      sigaction(number, &action, nullptr);
  }
  // A build still runs where the system refuses, as a sandbox may.
  AdoptOrphans();
}

bool WasStopSignalled() { return stopSignalled; }

}  // namespace Norvik::Os
