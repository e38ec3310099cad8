#pragma once

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionInterfaces.h"

namespace Norvik::Core {

/// Its message is logged as it is, without the words that say which step of the loop failed.
CZ_EXCEPTION(EIteratorException, Exception);

/// Where the values of a loop come from. Those from outside are stored as plain text (`SetVariableToText`). Pieces of a
/// text of the project keep their records; `Judged` ones were judged as items before the first iteration, all at once,
/// so that none is refused after the loop began and none is judged twice.
enum class TValueOrigin { Project, Outside, Judged };

/// Runs its children once for each value of a sequence, which a subclass gives. It publishes no property or event.
///
/// There is no inner loop: after the last child the iterator names itself as the next action, and executing it again
/// moves on to the next value.
class TCZLoopingAction : public TCZAction, public ICZActionNeedsRuntimeReset, public ICZIteratorAction {
  CZ_CLASS(TCZLoopingAction, TCZAction)
 public:
  /// Receives each value.
  String CZVariable;
  bool VariableNotCompulsory{false};
  bool FailIfNoIterations{false};

  /// From 1.
  int GetCurrentIteration() const { return FLoop.CurrentIteration; }
  int GetIterationCount() const { return FLoop.IterationCount; }
  /// A subclass that knows the length of its sequence says so here; any other overrides `NoMoreIterations`.
  void SetIterationCount(int count);

  /// `TCZAction::ExpandItems`, whose refusal raises the guard's message as an `EIteratorException`, for a value that
  /// goes on as plain text, such as one that a script of the loop gets.
  Os::TTracedText ExpandItems(StringView text, StringView separator, TExpandErrors errors = TExpandErrors::Raise) const;

  void ExitLoop() override { FLoop.ExitLoopCalled = true; }
  bool IsLoopAction() const override { return true; }
  void Reset() override;

  TCZActionType GetActionType() const override { return TCZActionType::atIteratorAction; }
  String GetStatusText() const override;

 protected:
  /// Sets the sequence up. False fails the action.
  virtual bool BeforeFirstIteration() { return true; }
  virtual Variant GetCurrentValue() = 0;
  /// The record of the current value, when it is a piece of a text of the project; data has none.
  virtual Os::TTrace GetCurrentTrace() { return {}; }
  virtual TValueOrigin ValueOrigin() const { return TValueOrigin::Project; }
  /// Moves on to the next value.
  virtual void AfterEachIteration() {}
  virtual void AfterLastIteration() {}
  virtual bool NoMoreIterations() const;
  /// Whether the event "OnAfterInitialisation" follows the set-up.
  virtual bool RunsAfterInitialisation() const { return true; }
  bool GetExitLoopCalled() const { return FLoop.ExitLoopCalled; }
  /// Refuses, by the deletion guard, the mask, folder or file that the values come from when the references that it
  /// starts with aim at the root or at nothing, before anything found there becomes a value: no child sees
  /// "/etc/a.conf" that came from "%Out%/etc/*.conf". It raises the guard's message as an `EIteratorException`, and
  /// answers the text to search or read.
  static Os::TJudgedSource GuardSource(const Os::TWrittenPath& source);

  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;

 private:
  struct TLoopState {
    bool Initialised{false};
    int CurrentIteration{0};
    int IterationCount{0};
    bool CountKnown{false};
    bool ExitLoopCalled{false};
  };

  void SetUp();
  void Advance();
  void TakeCurrentValue();
  void RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments = {});
  /// Runs a step of the loop. When it raises, logs `heading` and the reason and answers false.
  bool Attempt(const std::function<void()>& step, StringView heading);
  /// Shows the loop's state on the action that this one was copied from.
  void UpdateMirror();

  TLoopState FLoop;
  bool FResetOnNextRun{false};
  /// What went wrong while the next action was chosen, for the next execution to report.
  String FPendingError;
};

/// The base of the built-in iterators, which publishes the loop's settings and events.
class TCZBaseIterator : public TCZLoopingAction {
  CZ_CLASS(TCZBaseIterator, TCZLoopingAction)
};

}  // namespace Norvik::Core
