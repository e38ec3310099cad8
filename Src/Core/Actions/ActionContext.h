#pragma once

#include <functional>

#include "Core/Actions/ActionTypes.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Core {

class IActionApplication;
class IActionProject;
class TStepper;
class TTarget;
class TTargetDependencyChain;
class TTargetsRunning;

/// Runs a method on the host's main thread, and returns when it has run.
using TCZSyncMethod = std::function<void(const std::function<void()>& method)>;

/// The run as an action sees it between `StartAction` and `EndAction`. Messages, progress and metrics may come from any
/// thread; everything else comes from the thread that runs the action. What it hands out is shared with the run: an
/// action may keep it for the length of its run, and nothing of it longer.
class ICZActionContext : public virtual IInterface {
 public:
  virtual void SendMessage(ICZAction& action, StringView text, TStatusTag tag) = 0;
  virtual void SendProgress(ICZAction& action, StringView statusText, int percent) = 0;
  virtual void SendMetricInt(ICZAction& action, StringView category, StringView name, int value, TMetricKind kind) = 0;
  virtual void SendMetricString(ICZAction& action, StringView category, StringView name, StringView value,
                                TMetricKind kind) = 0;
  virtual void SendStartMessageGroup(ICZAction& action, StringView name, TMessageGroupType type, TStatusTag tag) = 0;
  virtual void SendEndMessageGroup(ICZAction& action, TStatusTag tag) = 0;
  virtual void SendActionGroupEndMessage(ICZAction& action, bool result) = 0;
  virtual void SendActionPausingMessage(ICZAction& action) = 0;
  virtual void SendActionContinuingMessage(ICZAction& action) = 0;
  virtual void SendSetLogTitleMessage(StringView title) = 0;
  virtual void SendSetActionLogTitleMessage(ICZAction& action, StringView title) = 0;
  virtual void SendExportLogMessage() = 0;
  /// The text as the log would show it, without the passwords in the action's scope.
  virtual String MaskSecrets(ICZAction& action, StringView text) = 0;

  /// Runs one of the action's script events. False, with the reason logged, when it could not run or failed.
  virtual bool ExecuteScript(ICZAction& action, StringView scriptName, Variant& result) = 0;
  virtual void Synchronize(const std::function<void()>& method) = 0;
  /// Locks that the whole process shares by name. The thread that holds one may take it again.
  virtual void LockObject(StringView lockID) = 0;
  virtual void UnLockObject(StringView lockID) = 0;

  virtual Ref<IActionProject> GetProject() = 0;
  virtual Ref<IActionApplication> GetApplicationInstance() = 0;
  virtual Ref<TTargetDependencyChain> GetDependencyChain() = 0;
  virtual Ref<TStepper> GetStepper() = 0;
  virtual Ref<TTargetsRunning> GetRunningList() = 0;
  /// The running target, and its object id.
  virtual Ref<TTarget> GetCurrentActionList() = 0;
  virtual const String& GetCurrentActionListID() = 0;

  virtual bool GetEnableBreakPoints() = 0;
  /// Whether this is a branch of a parallel group.
  virtual bool GetIsAsync() = 0;
  virtual bool GetBuildStopped() = 0;
  virtual bool GetBuildStoppedResult() = 0;
  /// Whether a failure is on its way through the open try blocks.
  virtual bool GetExceptionOccurred() = 0;
  virtual int GetCallDepth() = 0;
  virtual void SetCallDepth(int depth) = 0;
};

}  // namespace Norvik::Core
