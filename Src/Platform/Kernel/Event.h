#pragma once

#include <atomic>
#include <initializer_list>
#include <optional>
#include <span>

#include "Platform/Kernel/Clock.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// A flag that threads can wait for, alone or together with other events and descriptors. It starts clear. It takes a
/// descriptor only when somebody first blocks on it, so an object that is seldom waited for can afford one.
class TEvent {
 public:
  /// An automatic event is cleared by the one wait that it ends.
  enum class TReset { Manual, Automatic };

  explicit TEvent(TReset reset = TReset::Manual) : FReset(reset) {}

  void Set();
  void Reset() { Clear(); }
  bool IsSet() const { return FIsSet; }
  /// False when the time ran out.
  bool WaitFor(const TDeadline& deadline = Infinite) const;

  /// Readable while the event is set. Poll it, but never read it.
  int Descriptor() const;

 private:
  friend std::optional<size_t> WaitForAny(std::span<const TEvent* const> events, const TDeadline& deadline);

  /// Whether it was set.
  bool Clear() const;
  /// Whether a wait is over.
  bool Take() const;

  const TReset FReset;
  mutable std::mutex FLock;
  mutable std::atomic<bool> FIsSet{false};
  mutable THandle FHandle;
};

/// The position of the first event that is set, or nothing when the time ran out. Null entries are skipped.
std::optional<size_t> WaitForAny(std::span<const TEvent* const> events, const TDeadline& deadline = Infinite);
inline std::optional<size_t> WaitForAny(std::initializer_list<const TEvent*> events,
                                        const TDeadline& deadline = Infinite) {
  return WaitForAny(std::span(events), deadline);
}

/// The position of the first descriptor that is readable or at its end, or nothing when the time ran out. Negative
/// entries are skipped.
std::optional<size_t> WaitForReadable(std::span<const int> descriptors, const TDeadline& deadline = Infinite);

/// The same, which also ends when `writable` has room. Its position is the one after the last of `readable`.
std::optional<size_t> WaitForDescriptors(std::span<const int> readable, int writable, const TDeadline& deadline);

}  // namespace Norvik::Os
