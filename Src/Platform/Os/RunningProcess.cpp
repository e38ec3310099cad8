#include "Platform/Os/RunningProcess.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {

std::optional<TRunningProcess> TRunningProcess::Find(int id) {
  if (id < 2 || id == getpid()) return std::nullopt;
  THandle handle(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
  if (!handle) return std::nullopt;
  return TRunningProcess(std::move(handle));
}

void TRunningProcess::AskToEnd() const { Signal(SIGTERM); }

void TRunningProcess::Kill() const { Signal(SIGKILL); }

void TRunningProcess::Signal(int number) const {
  if (syscall(SYS_pidfd_send_signal, FHandle.Get(), number, nullptr, 0) != 0 && errno != ESRCH) throw EOSError(errno);
}

bool TRunningProcess::WaitForEnd(const TDeadline& deadline, const TEvent& abort) const {
  const int descriptors[] = {FHandle.Get(), abort.Descriptor()};
  return WaitForReadable(descriptors, deadline) == 0u;
}

}  // namespace Norvik::Os
