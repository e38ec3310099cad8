#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Platform/Kernel/Event.h"

namespace Norvik::Core {

using TCanTerminateChangedCallback = std::function<void(bool canTerminate)>;

/// What one run of an action holds from `StartAction` to `EndAction`: its context, the requests that end it, its waits
/// and what it logs on the way. Whoever runs the action owns this, and keeps it until `EndAction` has returned; the
/// action reaches it only in between, so that an idle action holds none of it. Only `TCZAction` and its runner's side,
/// `TActionRunner` (ActionRunner.h), read or write it.
class TActionRunState {
 public:
  TActionRunState() = default;
  TActionRunState(const TActionRunState&) = delete;
  TActionRunState& operator=(const TActionRunState&) = delete;

 private:
  friend class TCZAction;
  friend class TActionRunner;

  Ref<ICZActionContext> Context;
  std::atomic<bool> StopSignalled{false};
  std::atomic<bool> TerminateRequested{false};
  std::atomic<bool> IsPausing{false};
  std::atomic<bool> PauseSkipped{false};

  std::mutex WakeLock;
  std::condition_variable WakeSignal;

  // Under the action's lock.
  std::vector<TStatusTag> StatusStack;
  int MonitoringSuspensions{0};
  std::optional<String> LogBuffer;
  TCanTerminateChangedCallback CanTerminateChanged;
  bool IsExecuting{false};
  /// Made on first use and dropped when `DoExecute` ends, so that no attempt sees another's signal.
  std::unique_ptr<Os::TEvent> ExecuteEvent;

  // Only the thread that runs the action uses these.
  bool LogTitleChecked{false};
  /// Whether this run made a log buffer.
  bool CapturesLog{false};
};

}  // namespace Norvik::Core
