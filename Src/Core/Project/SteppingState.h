#pragma once

// The run state of something that the stepper drives, and the debugger commands that this state allows. The build
// thread writes a record while others read it: every operation takes the record's lock.

#include <functional>
#include <mutex>
#include <optional>

#include "Core/Actions/Action.h"

namespace Norvik::Core {

class TSteppingTargetState;
using ISteppingTargetState = TSteppingTargetState;
using ISteppingTargetStateSetter = TSteppingTargetState;
using TOnSteppingStateChanged = std::function<void(ISteppingTargetState& state)>;

class TSteppingTargetState : public TWeakReferencedObject {
 public:
  TTargetState GetRunState() const { return Read(FRunState); }
  /// Every transition is accepted; the runner decides which happen.
  void SetTo(TTargetState state) { Write(FRunState, state); }

  bool GetIsPaused() const { return GetRunState() == TTargetState::asPaused; }
  bool GetIsPausing() const { return GetRunState() == TTargetState::asPausing; }
  bool GetIsRunning() const { return GetRunState() == TTargetState::asRunning; }
  bool GetIsStepping() const { return GetRunState() == TTargetState::asStepping; }
  bool GetIsStopped() const { return GetRunState() == TTargetState::asStopped; }
  bool GetIsStopping() const { return GetRunState() == TTargetState::asStopping; }
  bool GetIsInteruptedStopping() const { return GetRunState() == TTargetState::asInteruptStopping; }
  bool GetIsInteruptedStopped() const { return GetRunState() == TTargetState::asInteruptStopped; }
  /// Paused, stepping or running.
  bool GetIsDebugging() const;
  /// Interrupted.
  virtual bool GetIsFinished() const;

  /// The result so far, which a stop with the result "false" overrules.
  bool GetRunResult() const;
  void SetRunResult(bool result) { Write(FRunResult, result); }
  bool GetBuildStopped() const { return Read(FBuildStopped); }
  void SetBuildStopped(bool stopped) { Write(FBuildStopped, stopped); }
  bool GetBuildStoppedResult() const { return Read(FBuildStoppedResult); }
  void SetBuildStoppedResult(bool result) { Write(FBuildStoppedResult, result); }
  /// Whether terminating an action is allowed at all.
  bool GetCanTerminate() const { return Read(FCanTerminate); }
  void SetCanTerminate(bool allowed) { Write(FCanTerminate, allowed); }
  String GetErrorActionDesc() const { return Read(FErrorActionDesc); }
  void SetErrorActionDesc(StringView description) { Write(FErrorActionDesc, description); }
  String GetErrorMsgs() const { return Read(FErrorMsgs); }
  void SetErrorMsgs(StringView messages) { Write(FErrorMsgs, messages); }

  /// Back to `asStopped`, with no stop recorded. The run result and the texts stay.
  void Reset();
  void ResetBuildStatus();
  void ResetErrors();

  TOnSteppingStateChanged GetOnStateChanged() const { return Read(FOnStateChanged); }
  void SetOnStateChanged(TOnSteppingStateChanged callback) { Write(FOnStateChanged, std::move(callback)); }
  /// Calls the callback on this thread and outside the lock, unless a call is already in progress.
  void SendStateUpdate();

  virtual bool CanRun() const = 0;
  virtual bool CanStepOver() const = 0;
  virtual bool CanStepInto() const = 0;
  virtual bool CanPause() const = 0;
  virtual bool CanStop() const = 0;
  virtual bool CanTerminateAction() const = 0;
  virtual bool CanSkipPauseInterval() const = 0;

  /// A consistent picture for deciding on commands. It lacks the run result, the texts, the callback and whether the
  /// next action can be terminated: read those from the record itself.
  virtual Ref<ISteppingTargetState> Clone() const = 0;

 protected:
  template <class Value>
  Value Read(const Value& field) const {
    const std::lock_guard lock(FStateLock);
    return field;
  }
  template <class Field, class Value>
  void Write(Field& field, Value value) {
    const std::lock_guard lock(FStateLock);
    field = std::move(value);
  }
  /// This class's share of `Clone`; the caller holds the source's lock.
  void Assign(const TSteppingTargetState& source);
  /// The caller holds the lock.
  TTargetState RunStateHeld() const { return FRunState; }

  /// Recursive, so that a decision can hold it across the getters that it combines.
  mutable std::recursive_mutex FStateLock;

 private:
  TTargetState FRunState{TTargetState::asStopped};
  bool FBuildStopped{false};
  bool FBuildStoppedResult{true};
  bool FRunResult{false};
  bool FCanTerminate{false};
  bool FCallingDoOnStateChange{false};
  String FErrorMsgs;
  String FErrorActionDesc;
  TOnSteppingStateChanged FOnStateChanged;
};

/// The state of a target runner, which also knows the action that is executing and the one that comes next.
class TTargetRunnerState final : public TSteppingTargetState {
 public:
  /// What the getters of the same names say, all at one moment and under one lock.
  struct TCommands {
    bool CanPause{false};
    bool CanRun{false};
    bool CanStepOver{false};
    bool CanStepInto{false};
    bool CanStop{false};
    bool IsPausing{false};
    bool IsStopped{false};
    bool IsRunning{false};
    bool IsPaused{false};
    bool CurrentActionCanSkipPause{false};
  };
  TCommands Commands() const;

  /// Both note what the action says now and keep no reference to it. Null stands for "no action".
  void SetCurrentAction(ICZAction* action) { ChangeCurrentAction(action); }
  void SetNextAction(ICZAction* action) { Write(FNext, FactsOf(action)); }
  /// These answer the commands as the change leaves them, seen under the same lock.
  TCommands ChangeCurrentAction(ICZAction* action);
  /// Both at once, for the action that starts.
  TCommands ChangeCurrentAndNextAction(ICZAction& action);
  void SetCurrentActionCanSkipPause(bool canSkip) { Write(FCurrentActionCanSkipPause, canSkip); }

  bool GetHasCurrentAction() const { return Read(FCurrent.Exists); }
  TCZActionType GetCurrentActionType() const { return Read(FCurrent.Type); }
  bool GetCurrentActionCanTerminate() const { return Read(FCurrent.CanTerminate); }
  bool GetCurrentActionEngineIsRunning() const { return Read(FCurrent.EngineIsRunning); }
  bool GetCurrentActionCanSkipPause() const { return Read(FCurrentActionCanSkipPause); }
  bool GetHasNextAction() const { return Read(FNext.Exists); }
  TCZActionType GetNextActionType() const { return Read(FNext.Type); }
  bool GetNextActionCanTerminate() const { return Read(FNext.CanTerminate); }
  bool GetNextActionEngineIsRunning() const { return Read(FNext.EngineIsRunning); }

  /// Interrupted, or without a next action.
  bool GetIsFinished() const override;
  bool CanRun() const override;
  bool CanStepOver() const override;
  bool CanStepInto() const override;
  bool CanPause() const override;
  bool CanStop() const override { return GetIsDebugging(); }
  bool CanTerminateAction() const override;
  bool CanSkipPauseInterval() const override;
  Ref<ISteppingTargetState> Clone() const override;

 private:
  struct TActionFacts {
    bool Exists{false};
    TCZActionType Type{TCZActionType::atStandardAction};
    bool CanTerminate{false};
    bool EngineIsRunning{false};
  };

  static TActionFacts FactsOf(ICZAction* action);
  /// The caller holds the lock.
  TCommands CommandsHeld() const;
  /// The action that a pause or a terminate would meet.
  const TActionFacts& Foremost() const { return FCurrent.Exists ? FCurrent : FNext; }
  bool IsExecuting() const { return GetIsStepping() || GetIsRunning(); }

  TActionFacts FCurrent;
  TActionFacts FNext;
  bool FCurrentActionCanSkipPause{false};
};

using ITargetRunnerStateSetter = TTargetRunnerState;

}  // namespace Norvik::Core
