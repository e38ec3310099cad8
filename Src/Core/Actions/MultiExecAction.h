#pragma once

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Process/Process.h"

namespace Norvik::Core {

/// The base of actions that run programs themselves. All the programs of one attempt share its time limit.
class TCZMultiExecAction : public TCZAction, public ICZTimeoutAction {
  CZ_CLASS(TCZMultiExecAction, TCZAction)
 public:
  bool EnableTimeout{false};
  uint32_t TimeoutLength{2};  // minutes
  bool TerminateOnTimeout{false};
  TCZExecuteThreadPriority ProcessPriority{TCZExecuteThreadPriority::tpNormal};
  bool UseErrorDialogMonitor{false};

  uint32_t GetProcessorAffinity() const { return FProcessorAffinity; }
  /// Once the action is loaded, processors that this machine lacks are left out.
  void SetProcessorAffinity(uint32_t mask);

  bool GetEnableTimeout() const final { return EnableTimeout; }
  void SetEnableTimeout(bool enable) final { EnableTimeout = enable; }
  uint32_t GetTimeoutLength() const final { return TimeoutLength; }
  void SetTimeoutLength(uint32_t minutes) final { TimeoutLength = minutes; }
  bool GetCanTimeout() const override { return true; }
  bool GetTimedOut() const override { return FTimedOut; }
  bool CanImpersonateUser() const override { return true; }
  void Loaded() override;

  /// A process with the action's settings, and what is left of its time.
  Ref<IProcess> NewActionProcess();
  /// Whether the program ended by itself. The first form logs what the second puts into `message`.
  bool CheckProcessCleanExit(const IProcess& process);
  bool CheckProcessCleanExit(const IProcess& process, String& message);

 protected:
  /// Starts the clock. An override calls this one first.
  bool Execute() override;
  void SetTimedOut(bool timedOut) { FTimedOut = timedOut; }

 private:
  String ExpandCredential(StringView what, StringView text) const;

  uint32_t FProcessorAffinity{0};
  Os::TMilliSeconds FStartTime{};
  bool FIsLoading{true};
  bool FTimedOut{false};
};

}  // namespace Norvik::Core
