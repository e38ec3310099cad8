#pragma once

// czcmd ends soon after a signal that stops a build (`Os::InstallConsoleHandlers`), whatever its threads are doing.

#include <mutex>
#include <thread>

#include "Core/Application.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Os/Doorbell.h"

namespace Norvik::Console {

/// A stop signal asks the build to stop, which mostly ends it at once. Should the program still run two seconds later,
/// as when a thread of the build waits in a system call that nothing ends, the guard ends every descendant, ends the
/// build in the log archive, closes the archive, so that the next build finds it whole and unlocked, and ends the
/// program with the status of a stopped build. One guard at a time.
class TStopGuard {
 public:
  /// Before anything that a signal should not cut short.
  TStopGuard();
  /// From here on the program ends by itself.
  ~TStopGuard();
  TStopGuard(const TStopGuard&) = delete;
  TStopGuard& operator=(const TStopGuard&) = delete;

  /// For the handler of the signals, where it is safe.
  static void Notify();

  /// The instance whose log the guard closes if it must end the program; null when the program closes it now.
  /// Returns once the guard no longer uses the one before.
  void Watch(Ref<Core::ICZApplicationInstance> application);

 private:
  void Guard();
  void CloseLog();

  const Os::TDoorbell FSignalled;
  Os::TEvent FEnding;
  std::mutex FLock;
  Ref<Core::ICZApplicationInstance> FApplication;
  std::thread FThread;
};

}  // namespace Norvik::Console
