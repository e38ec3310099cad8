#pragma once

// A process held so that a signal or a wait never reaches a later one with the same id: by the descriptor that the
// system gives for a process, or, where the system has none (a kernel before 5.3, or a tool that runs us and does not
// know the call), by its id, as processes were held before such descriptors existed.

#include <sys/types.h>

#include <span>

#include "Platform/Kernel/Event.h"

namespace Norvik::Os {

class TProcessHandle {
 public:
  /// A child of ours that nobody has reaped, or must reap before `HasEnded`. Without the system's descriptor, a thread
  /// waits for the child's end, leaving it to be reaped, and then makes `Descriptor` readable. Raises `EOSError`.
  static TProcessHandle OfChild(pid_t id);
  /// Any process; nothing once it has gone. Without the system's descriptor, it is held by its folder in /proc, which
  /// stands for it and for no later process with its id, and its end can be seen but not waited for.
  static std::optional<TProcessHandle> Open(pid_t id);

  pid_t Id() const { return FId; }
  /// Readable once the process has ended; negative for one held by its folder.
  int Descriptor() const { return FKind == TKind::Folder ? -1 : FHandle.Get(); }
  /// Also when it has gone.
  bool HasEnded() const;
  /// False when the system refuses, with `errno` set; ESRCH once the process has ended.
  bool Signal(int number) const;
  /// Another handle of the same process, which may outlive this one. Raises `EOSError`.
  TProcessHandle Duplicate() const;

 private:
  enum class TKind {
    /// The system's process descriptor.
    Process,
    /// A pipe whose writing end the waiting thread closes.
    EndOfChild,
    Folder,
  };

  TProcessHandle(pid_t id, TKind kind, THandle handle) : FId(id), FKind(kind), FHandle(std::move(handle)) {}

  pid_t FId;
  TKind FKind;
  THandle FHandle;
};

struct TProcessState {
  pid_t Parent;
  bool HasEnded;
};

/// Its parent and whether it has ended, from /proc; nothing once it is gone.
std::optional<TProcessState> ReadProcessState(pid_t id);

/// Returns true once each process has ended, false when the time ran out or `abort`, if any, was set. A process held by
/// its folder is looked at every few milliseconds, since nothing tells of its end.
bool WaitForEnds(std::span<const TProcessHandle* const> processes, const TDeadline& deadline,
                 const TEvent* abort = nullptr);

}  // namespace Norvik::Os
