#pragma once

#include <cstdint>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionRunState.h"

namespace Norvik::Core {

enum class TResetSelf { No, Yes };

/// The runner's side of an action: one run from `StartAction` to `EndAction`, the way to what runs next, the stepper's
/// requests and the counters that the runner keeps. An action's own code never needs it, since it writes `Execute`
/// and the hooks of Action.h; only the runner, flow control and the parts of the core that drive actions include this
/// header, so that a change here rebuilds none of the packages. Each call is on the action it names.
class TActionRunner {
 public:
  TActionRunner() = delete;

  // One run (ActionRun.cpp). One thread makes these calls, in this order.

  /// `run` is the runner's, and must outlive `EndAction`.
  static void StartAction(ICZAction& action, ICZActionContext& context, TActionRunState& run);
  /// The runner has just expanded the log title as the check before `Execute` would, found it plain
  /// (`TExpansion::IsPlain`), and will run no script before `DoExecute`: that run leaves the check out.
  static void SetLogTitleChecked(ICZAction& action);
  /// Runs `Execute` with its retries and the pause after it, and sets the status. Exceptions end up in the log.
  static bool DoExecute(ICZAction& action);
  static void EndAction(ICZAction& action, bool actionResult);

  // What runs next (ActionTree.cpp)

  /// What runs after `from`, which is `action` or one of its children. Null ends the target.
  static Ref<ICZAction> GetNextAction(ICZAction& action, ICZAction& from);
  /// The same, while `action` holds `context`.
  static Ref<ICZAction> GetNextAction(ICZAction& action, ICZActionContext* context, ICZAction& from);
  /// The first runnable child of `action` after `child`.
  static Ref<ICZAction> GetNextExecutableChildAction(const ICZAction& action, const ICZAction& child);
  /// The name of the lock that a parallel branch holds while it runs the action.
  static String GetEffectiveLockID(const ICZAction& action);

  // The stepper's requests, from any thread (ActionRun.cpp)

  static bool GetIsPausingAfterRun(const ICZAction& action) { return action.IsPausing(); }
  static bool CanSkipPause(const ICZAction& action) { return action.IsPausing(); }
  static void SkipPause(ICZAction& action);
  /// Outside a run there is none, and one that is set is not kept.
  static TCanTerminateChangedCallback GetCanTerminateChanged(const ICZAction& action);
  static void SetCanTerminateChanged(ICZAction& action, TCanTerminateChangedCallback callback);

  // The counters of a build (ActionRun.cpp)

  static void SetRunCount(ICZAction& action, int count);
  static void SetRetryCount(ICZAction& action, uint32_t count) { action.FRetryCount = count; }
  /// From now on `mirror` shows the action's status and run count.
  static void Inject(ICZAction& action, Ref<ICZAction> mirror) { action.FMirror = std::move(mirror); }
  /// Resets the `ICZActionNeedsRuntimeReset` actions below `action`, for another pass.
  static void ResetChildrenAtRuntime(ICZAction& action, TResetSelf resetSelf);

 private:
  friend class TCZAction;
  using enum TStatusTag;
  using enum TCZActionStatus;

  static bool Run(ICZAction& action);
  static void BeginRun(ICZAction& action);
  static bool RunWithRetries(ICZAction& action);
  static bool InternalExecute(ICZAction& action);
  static bool IsRetryAllowed(ICZAction& action);
  static void ResetMonitors(ICZAction& action);
  static bool WriteLogToVariable(ICZAction& action);
  static bool PauseAfterRun(ICZAction& action);

  static Ref<ICZAction> Follow(ICZAction& action, TCZNextAction next);
  static Ref<ICZAction> AskParentForNext(ICZAction& action);
  static Ref<ICZAction> GetParentsNextSibling(ICZAction& action);
};

}  // namespace Norvik::Core
