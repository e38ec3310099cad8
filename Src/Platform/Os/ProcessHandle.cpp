#include "Platform/Os/ProcessHandle.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {
namespace {

/// How often a process held by its folder is looked at while somebody waits for its end.
constexpr TMilliSeconds LookInterval{20};

/// The system's descriptor of the process. Once the system has answered that it has none, it is not asked again:
/// a tool that runs us may report each unknown call.
THandle OpenProcessDescriptor(pid_t id) {
  static std::atomic<bool> isMissing = false;
  if (isMissing) {
    errno = ENOSYS;
    return {};
  }
  THandle process(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
  if (!process && errno == ENOSYS) isMissing = true;
  return process;
}

std::optional<TProcessState> ReadState(const THandle& file) {
  if (!file) return std::nullopt;
  char buffer[512];
  const ssize_t size = Uninterrupted([&] { return read(file.Get(), buffer, sizeof buffer); });
  if (size <= 0) return std::nullopt;
  const std::string_view text(buffer, size);
  // The fields follow the program's name in parentheses, which may itself hold any character.
  const size_t close = text.rfind(')');
  if (close == std::string_view::npos || close + 4 >= text.size()) return std::nullopt;
  TProcessState state{0, text[close + 2] == 'Z' || text[close + 2] == 'X'};
  const char* const end = text.data() + text.size();
  if (std::from_chars(text.data() + close + 4, end, state.Parent).ec != std::errc()) return std::nullopt;
  return state;
}

bool IsReadable(int descriptor) {
  const int descriptors[] = {descriptor};
  return WaitForReadable(descriptors, TDeadline::InRealTime(TMilliSeconds(0))).has_value();
}

/// A pipe whose reading end is at its end once the child has ended; the child is not reaped.
THandle WatchForEnd(pid_t id) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw EOSError(errno);
  THandle reader(ends[0]);
  try {
    std::thread([id, writer = THandle(ends[1])] {
      siginfo_t end = {};
      Uninterrupted([&] { return waitid(P_PID, id, &end, WEXITED | WNOWAIT); });
    }).detach();
  } catch (const std::system_error& error) {
    throw EOSError(error.code().value());
  }
  return reader;
}

}  // namespace

std::optional<TProcessState> ReadProcessState(pid_t id) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", id);
  return ReadState(THandle(open(path, O_RDONLY | O_CLOEXEC)));
}

TProcessHandle TProcessHandle::OfChild(pid_t id) {
  if (THandle process = OpenProcessDescriptor(id)) return {id, TKind::Process, std::move(process)};
  if (errno != ENOSYS) throw EOSError(errno);
  return {id, TKind::EndOfChild, WatchForEnd(id)};
}

std::optional<TProcessHandle> TProcessHandle::Open(pid_t id) {
  if (THandle process = OpenProcessDescriptor(id)) return TProcessHandle(id, TKind::Process, std::move(process));
  if (errno != ENOSYS) return std::nullopt;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d", id);
  THandle folder(open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return std::nullopt;
  TProcessHandle process(id, TKind::Folder, std::move(folder));
  if (process.HasEnded()) return std::nullopt;
  return process;
}

bool TProcessHandle::HasEnded() const {
  if (FKind != TKind::Folder) return IsReadable(FHandle.Get());
  // Once the process is gone, its folder names nothing, even when a later process has its id.
  const std::optional<TProcessState> state = ReadState(THandle(openat(FHandle.Get(), "stat", O_RDONLY | O_CLOEXEC)));
  return !state || state->HasEnded;
}

bool TProcessHandle::Signal(int number) const {
  if (FKind == TKind::Process) return syscall(SYS_pidfd_send_signal, FHandle.Get(), number, nullptr, 0) == 0;
  // A child is not reaped before its end shows, so while it runs its id is its own. Another process could end and
  // give its id away between the look and the signal, as before the system held processes by descriptor.
  if (HasEnded()) {
    errno = ESRCH;
    return false;
  }
  return kill(FId, number) == 0;
}

TProcessHandle TProcessHandle::Duplicate() const {
  THandle copy(fcntl(FHandle.Get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) throw EOSError(errno);
  return {FId, FKind, std::move(copy)};
}

bool WaitForEnds(std::span<const TProcessHandle* const> processes, const TDeadline& deadline, const TEvent* abort) {
  std::vector<const TProcessHandle*> running(processes.begin(), processes.end());
  for (;;) {
    std::erase_if(running, [](const TProcessHandle* process) { return process->HasEnded(); });
    if (running.empty()) return true;
    std::vector<int> descriptors{abort ? abort->Descriptor() : -1};
    for (const TProcessHandle* process : running) descriptors.push_back(process->Descriptor());
    const bool isSeenOnly = std::ranges::find(descriptors.begin() + 1, descriptors.end(), -1) != descriptors.end();
    std::optional<size_t> ready;
    if (!isSeenOnly) {
      ready = WaitForReadable(descriptors, deadline);
      if (!ready) return false;
    } else {
      const TMilliSeconds left = deadline.BlockingTime();
      if (left <= TMilliSeconds::zero()) return false;
      ready = WaitForReadable(descriptors, TDeadline::InRealTime(std::min(left, LookInterval)));
    }
    if (ready == 0u) return false;
  }
}

}  // namespace Norvik::Os
