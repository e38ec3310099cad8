#include "Platform/Os/RunningProcess.h"

#include <unistd.h>

#include <csignal>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {

std::optional<TRunningProcess> TRunningProcess::Find(int id) {
  if (id < 2 || id == getpid()) return std::nullopt;
  std::optional<TProcessHandle> handle = TProcessHandle::Open(id);
  if (!handle) return std::nullopt;
  return TRunningProcess(std::move(*handle));
}

void TRunningProcess::AskToEnd() const { Signal(SIGTERM); }

void TRunningProcess::Kill() const { Signal(SIGKILL); }

void TRunningProcess::Signal(int number) const {
  if (!FHandle.Signal(number) && errno != ESRCH) throw EOSError(errno);
}

bool TRunningProcess::WaitForEnd(const TDeadline& deadline, const TEvent& abort) const {
  const TProcessHandle* const process[] = {&FHandle};
  return WaitForEnds(process, deadline, &abort);
}

}  // namespace Norvik::Os
