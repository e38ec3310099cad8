#pragma once

#include "Platform/Os/ProcessHandle.h"

namespace Norvik::Os {

/// Any process of the machine, held so that a signal can never reach a later one with the same id.
class TRunningProcess {
 public:
  /// Nothing for an id that names no process, that is below 2 or that is our own.
  static std::optional<TRunningProcess> Find(int id);

  /// SIGTERM and SIGKILL. Both raise `EOSError` when they are refused, but not when the process has ended.
  void AskToEnd() const;
  void Kill() const;
  /// False when the time ran out or `abort` was set.
  bool WaitForEnd(const TDeadline& deadline, const TEvent& abort) const;

 private:
  explicit TRunningProcess(TProcessHandle handle) : FHandle(std::move(handle)) {}
  void Signal(int number) const;

  TProcessHandle FHandle;
};

}  // namespace Norvik::Os
