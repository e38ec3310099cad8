#include "Platform/Os/Descendants.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Platform/Os/ProcessHandle.h"

namespace Norvik::Os {
namespace {

constexpr TMilliSeconds TerminationGrace{2000};
/// One that forks as it is ended leaves new descendants, so the tree is read again, but not for ever.
constexpr int Rounds = 5;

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
      if (const std::optional<TProcessState> state = ReadProcessState(id); state && !state->HasEnded) {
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

/// The process, if it is still one of `tree` or a child of ours.
std::optional<TProcessHandle> OpenDescendant(pid_t id, const std::set<pid_t>& tree) {
  std::optional<TProcessHandle> process = TProcessHandle::Open(id);
  if (!process) return std::nullopt;
  // The number may belong to another process by now. The handle holds whichever has it, and while that one runs,
  // /proc shows its parent and no other's.
  const std::optional<TProcessState> state = ReadProcessState(id);
  const bool isOurs = state && (state->Parent == getpid() || tree.contains(state->Parent));
  if (!isOurs || process->HasEnded()) return std::nullopt;
  return process;
}

}  // namespace

bool AdoptOrphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }

void EndDescendants() {
  for (int round = 0; round < Rounds && HasChildren(); ++round) {
    const std::set<pid_t> tree = FindDescendants();
    std::vector<TProcessHandle> processes;
    for (const pid_t id : tree) {
      if (std::optional<TProcessHandle> process = OpenDescendant(id, tree)) processes.push_back(std::move(*process));
    }
    if (processes.empty()) return;
    for (const int signal : {SIGTERM, SIGKILL}) {
      std::vector<const TProcessHandle*> running;
      for (const TProcessHandle& process : processes) {
        if (process.Signal(signal)) running.push_back(&process);
      }
      WaitForEnds(running, TDeadline::InRealTime(TerminationGrace));
    }
  }
}

}  // namespace Norvik::Os
