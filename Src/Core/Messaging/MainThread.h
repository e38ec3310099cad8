#pragma once

#include <functional>

namespace Norvik::Core {

/// The thread that called `InitCore`, and its one queue of calls. A host serves the queue with `Pump`.
class TMainThread {
 public:
  enum class TPumpMode { NonBlocking, Blocking };

  /// Makes the calling thread the main thread. Until then, it is the thread that loaded the core.
  static void Adopt();
  static bool IsCurrent();

  /// Has the main thread run `call` later, after those queued before. What it raises comes out of `Pump`.
  static void Queue(std::function<void()> call);
  /// Has the main thread run `call`, waits for it, and raises what it raised. The main thread itself just calls it.
  static void Synchronize(const std::function<void()>& call);

  /// Runs the calls that are queued now. The blocking form first waits for a call or for `Wake`.
  static void Pump(TPumpMode mode = TPumpMode::NonBlocking);
  /// Pumps until `done` holds. Whatever makes it hold, other than a queued call, must then call `Wake`.
  static void PumpUntil(const std::function<bool()>& done);
  /// Ends the present or the next blocking `Pump`. A signal handler may call it.
  static void Wake();
  /// For another event loop: a descriptor that is readable while there is reason to call `Pump`.
  static int Descriptor();
};

}  // namespace Norvik::Core
