#pragma once

#include "Platform/Kernel/Event.h"

namespace Norvik::Core {

/// The request to stop one engine's script. It also ends the script's waits, and any script that it has set off on the
/// same thread, as logging does with "OnStatusMessage".
class TScriptStop {
 public:
  /// While it lives, the calling thread executes script code that `stop` ends.
  class TScope {
   public:
    explicit TScope(TScriptStop& stop);
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    ~TScope();

   private:
    TScriptStop& FStop;
    TScriptStop* const FOuter;
  };

  /// Any thread may call these three.
  void Request();
  const std::atomic<bool>& Flag() const { return FFlag; }
  bool IsRunning() const { return FDepth > 0; }

  void Reset();

  /// Set when the calling thread's script must stop. Null outside a script.
  static const Os::TEvent* CurrentEvent();
  /// Waits, and raises `EScriptInterrupted` if the calling thread's script is stopped meanwhile.
  static void Sleep(uint32_t milliseconds);

 private:
  void SetInner(TScriptStop* inner);
  void RequestChain();

  std::atomic<bool> FFlag{false};
  std::atomic<int> FDepth{0};
  Os::TEvent FEvent;
  TScriptStop* FInner{nullptr};
};

}  // namespace Norvik::Core
