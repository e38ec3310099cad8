#include "Platform/Os/Descendants.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Platform/Kernel/Event.h"

namespace Norvik::Os {
namespace {

constexpr TMilliSeconds TerminationGrace{2000};
/// One that forks as it is ended leaves new descendants, so the tree is read again, but not for ever.
constexpr int Rounds = 5;

struct TProcessState {
  pid_t Parent;
  bool HasEnded;
};

/// Its parent and whether it has ended, from /proc; nothing once it is gone.
std::optional<TProcessState> ReadState(pid_t id) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", id);
  const THandle file(open(path, O_RDONLY | O_CLOEXEC));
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

/// Without a child there is no descendant either, since an orphan would have become one: a look that costs nothing
/// next to reading /proc.
bool HasChildren() {
  siginfo_t end = {};
  return waitid(P_ALL, 0, &end, WEXITED | WNOHANG | WNOWAIT) == 0;
}

/// Those that still run, read from the parent of every process.
std::set<pid_t> FindDescendants() {
  std::multimap<pid_t, pid_t> children;
  if (DIR* const folder = opendir("/proc")) {
    while (const dirent* entry = readdir(folder)) {
      const std::string_view name = entry->d_name;
      pid_t id = 0;
      if (std::from_chars(name.data(), name.data() + name.size(), id).ec != std::errc()) continue;
      if (const std::optional<TProcessState> state = ReadState(id); state && !state->HasEnded) {
        children.emplace(state->Parent, id);
      }
    }
    closedir(folder);
  }
  std::set<pid_t> found;
  for (std::vector<pid_t> pending{getpid()}; !pending.empty();) {
    const auto [first, last] = children.equal_range(pending.back());
    pending.pop_back();
    for (auto child = first; child != last; ++child) {
      found.insert(child->second);
      pending.push_back(child->second);
    }
  }
  return found;
}

bool HasEnded(const THandle& process) {
  const int descriptor[] = {process.Get()};
  return WaitForReadable(descriptor, TDeadline::InRealTime(TMilliSeconds(0))).has_value();
}

/// A descriptor of the process, if it is still one of `tree` or a child of ours.
THandle OpenDescendant(pid_t id, const std::set<pid_t>& tree) {
  THandle process(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
  if (!process) return {};
  // The number may belong to another process by now. The descriptor holds whichever has it, and while that one runs,
  // /proc shows its parent and no other's.
  const std::optional<TProcessState> state = ReadState(id);
  const bool isOurs = state && (state->Parent == getpid() || tree.contains(state->Parent));
  if (!isOurs || HasEnded(process)) return {};
  return process;
}

void AwaitEnds(std::vector<int> processes, const TDeadline& deadline) {
  while (std::ranges::any_of(processes, [](int descriptor) { return descriptor >= 0; })) {
    const std::optional<size_t> ended = WaitForReadable(processes, deadline);
    if (!ended) return;
    processes[*ended] = -1;
  }
}

}  // namespace

bool AdoptOrphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

void EndDescendants() {
  for (int round = 0; round < Rounds && HasChildren(); ++round) {
    const std::set<pid_t> tree = FindDescendants();
    std::vector<THandle> processes;
    for (const pid_t id : tree) {
      if (THandle process = OpenDescendant(id, tree)) processes.push_back(std::move(process));
    }
    if (processes.empty()) return;
    for (const int signal : {SIGTERM, SIGKILL}) {
      std::vector<int> running;
      for (const THandle& process : processes) {
        if (HasEnded(process) || syscall(SYS_pidfd_send_signal, process.Get(), signal, nullptr, 0) != 0) continue;
        running.push_back(process.Get());
      }
      AwaitEnds(std::move(running), TDeadline::InRealTime(TerminationGrace));
    }
  }
}

}  // namespace Norvik::Os
