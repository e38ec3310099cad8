/*
 * Runs a loop as an action that the runner executes again for each iteration. The first Execute
 * goes through SetUp and later ones through Advance, and both put the current value into the loop
 * variable. GetNextActionSource then sends the runner to the children, back to this action or on
 * to the parent. FLoop carries the count, the position and the flags from one run to the next, and
 * is copied to the mirror as it changes. Errors in a step travel as exceptions up to Attempt,
 * which reports them and fails the action.
 */
#include "Core/Actions/BaseIterator.h"

#include <algorithm>

#include "Core/Actions/ActionHost.h"
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

using enum TCZNextAction;

void TCZLoopingAction::Describe(TClassBuilder<TCZLoopingAction>&) {}

void TCZBaseIterator::Describe(TClassBuilder<TCZBaseIterator>& self) {
  using T = TCZBaseIterator;
  self.Section();
  CZ_PROPERTY(self, CZVariable)
      .NamesVariable()
      .Caption(u"Loop Value Variable")
      .Help(u"The name of the variable that is set to the loop value for each iteration");
  self.Property(u"IterationCount", &T::GetIterationCount, &T::SetIterationCount).NotStored().Hidden();
  self.Property(u"CurrentIteration", &T::GetCurrentIteration).Hidden();
  CZ_PROPERTY(self, VariableNotCompulsory).NotStored().Hidden();
  CZ_PROPERTY(self, FailIfNoIterations)
      .Caption(u"Fail if no iterations")
      .Help(u"Fail the action if no iterations will be performed");
  self.Event(u"OnFirstRun", {{u"Action"}});
  self.Event(u"OnAfterInitialisation", {{u"Action"}, {u"IterationCount"}});
  self.Event(u"OnAfterEachIteration", {{u"Action"}, {u"Iteration"}});
  self.Event(u"OnBeforeEachIteration", {{u"Action"}, {u"Iteration"}});
}

// Also marks the count as known. Without that, NoMoreIterations takes a loop that has been set up
// as finished.
void TCZLoopingAction::SetIterationCount(int count) {
  FLoop.IterationCount = count;
  FLoop.CountKnown = true;
}

// Iterations count from 1: with a count of 3 the loop goes on at 3 and is over at 4, and with a
// count of 0 it is over at once. Before the set-up it isn't over, unless an exit was asked for.
bool TCZLoopingAction::NoMoreIterations() const {
  if (FLoop.ExitLoopCalled) return true;
  return FLoop.Initialised && !(FLoop.CountKnown && FLoop.CurrentIteration <= FLoop.IterationCount);
}

// Clears the flags but leaves the two numbers, so GetStatusText can still show how often the loop
// ran.
void TCZLoopingAction::Reset() {
  if (!FLoop.Initialised) return;
  FLoop.Initialised = FLoop.CountKnown = FLoop.ExitLoopCalled = FResetOnNextRun = false;
  UpdateMirror();
}

String TCZLoopingAction::GetStatusText() const {
  const String text = Inherited::GetStatusText();
  if (!text.starts_with(u"Completed")) return text;
  if (!FLoop.Initialised || NoMoreIterations()) {
    // A loop that ran to its end stands one past the count, so with a count of 3 the position is 4
    // and the smaller number, 3, is shown. After an early exit the position is the smaller one.
    return u"Completed x " + IntToStr(std::min(FLoop.CurrentIteration, FLoop.IterationCount));
  }
  const auto progress = [&](StringView between) {
    return IntToStr(FLoop.CurrentIteration) + (FLoop.CountKnown ? between + IntToStr(FLoop.IterationCount) : u"");
  };
  const String longForm = u"Iteration " + progress(u" of ");
  // "Iteration 5 of 20" has exactly 17 characters and stays. "Iteration 10 of 20" has 18 and
  // becomes "10/20".
  return longForm.size() <= 17 ? longForm : progress(u"/");
}

bool TCZLoopingAction::Execute() {
  // Runs on every way out, so the mirror also gets the state after a failure.
  const Finally mirror([this] { UpdateMirror(); });
  // GetNextActionSource can't fail the action itself, so it leaves its error here and has the
  // action run again. The exchange clears it, so that a retry isn't failed by the same error.
  if (!FPendingError.empty()) return Fail(std::exchange(FPendingError, {}));
  // The loop ended earlier and is now run anew, for example by a loop around it, so it and its
  // children start afresh.
  if (FResetOnNextRun) TActionRunner::ResetChildrenAtRuntime(*this, TResetSelf::Yes);

  if (FLoop.Initialised) {
    // Built before Advance raises the number, so the message names the iteration that has just
    // finished.
    const String heading = Format(u"Error updating iterator status after iteration #%d : ", FLoop.CurrentIteration);
    if (!Attempt([this] { Advance(); }, heading)) return false;
  } else if (!Attempt([this] { SetUp(); }, u"The iterator could not be initialised.")) {
    Reset();  // so that a retry sets up again
    return false;
  }
  // The clean-up runs once the loop is over, also when there was nothing to iterate, and its
  // failure fails the action.
  return !NoMoreIterations() || Attempt([this] { AfterLastIteration(); }, u"Error cleaning up after iterator : ");
}

// An EIteratorException explains itself and is reported without the heading. An exception with an
// empty message logs the heading alone.
bool TCZLoopingAction::Attempt(const std::function<void()>& step, StringView heading) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    if (!dynamic_cast<const EIteratorException*>(&error)) SendMessage(heading, Error);
    const String message = ExceptionMessage(error);
    return !message.empty() && Fail(message);
  }
}

void TCZLoopingAction::SetUp() {
  FLoop.ExitLoopCalled = false;
  RunEvent(u"OnFirstRun");
  // The empty message makes Attempt log just its heading, that the iterator could not be
  // initialised.
  if (!BeforeFirstIteration()) throw Exception({});
  // Position and flag must be set before the checks below, because NoMoreIterations answers false
  // until the loop is initialised.
  FLoop.CurrentIteration = 1;
  FLoop.Initialised = true;

  if (FailIfNoIterations && NoMoreIterations())
    throw EIteratorException(u"Failing because there are no iterations to perform.");
  if (CZVariable.empty() && !VariableNotCompulsory)
    throw EIteratorException(u"No variable has been set for the iterator.");
  if (!CZVariable.empty() && !IsVariableDefined(CZVariable)) {
    throw EIteratorException(u"Iterator variable " + CZVariable + u" has not been defined.");
  }
  // With no iterations there is no value to take, and the variable keeps what it had.
  if (!NoMoreIterations()) TakeCurrentValue();
  if (RunsAfterInitialisation()) RunEvent(u"OnAfterInitialisation", {{u"IterationCount", FLoop.IterationCount}});
}

// The event and AfterEachIteration still see the number of the finished iteration, so they must
// come before the increment.
void TCZLoopingAction::Advance() {
  RunEvent(u"OnAfterEachIteration", {{u"Iteration", FLoop.CurrentIteration}});
  AfterEachIteration();
  ++FLoop.CurrentIteration;
  if (NoMoreIterations()) {
    SendMessage(u"No more items found - iteration ended", Success);
    // Keeps the loop ended for the rest of this pass, even if the count is raised meanwhile.
    FLoop.ExitLoopCalled = true;
    return;
  }
  try {
    TakeCurrentValue();
  } catch (const EIteratorException&) {
    throw;
  } catch (const std::exception& error) {
    throw Exception(u"Error Setting Variable: " + ExceptionMessage(error));
  }
}

// Turned into an EIteratorException so that Attempt shows the refusal without a heading.
// ExpandItems does the same.
Os::TJudgedSource TCZLoopingAction::GuardSource(const Os::TWrittenPath& source) {
  try {
    return Os::GuardSource(source);
  } catch (const Os::EGuardedPath& refusal) {
    throw EIteratorException(refusal.Message());
  }
}

Os::TTracedText TCZLoopingAction::ExpandItems(StringView text, StringView separator, TExpandErrors errors) const {
  try {
    return TCZAction::ExpandItems(text, separator, errors);
  } catch (const Os::EGuardedPath& refusal) {
    throw EIteratorException(refusal.Message());
  }
}

void TCZLoopingAction::TakeCurrentValue() {
  // Fetched even if no variable is set, so a derived class can count on the call for each
  // iteration.
  const Variant value = GetCurrentValue();
  if (CZVariable.empty()) return;
  // A value from outside the project is set as literal text, so references in it aren't expanded
  // later.
  if (ValueOrigin() == TValueOrigin::Outside) {
    SetVariableToText(CZVariable, value.AsString());
  } else if (const Os::TTrace trace = GetCurrentTrace();
             trace && value.IsText() && !MayHoldReferences(value.AsString())) {
    // A piece of a text of the project goes on with its record, and is judged where a path is made of it.
    const Os::TTracedText item(value.AsString(), trace);
    try {
      // A value already judged where it was made isn't judged a second time.
      if (ValueOrigin() != TValueOrigin::Judged) GuardItems(std::span(&item, 1));
    } catch (const Os::EGuardedPath& refusal) {
      throw EIteratorException(refusal.Message());
    }
    SetTracedVariable(CZVariable, value, trace);
  } else {
    // A value that holds references, such as one that a script added as written, is expanded again where it is used,
    // so it is judged as an item that the user wrote; what its literal text keeps of a record goes on with it.
    if (value.IsText()) ExpandItems(value.AsString(), {}, TExpandErrors::Ignore);
    trace ? SetTracedVariable(CZVariable, value, trace) : SetVariable(CZVariable, value);
  }
  SendMessage(u"Variable " + CZVariable + u" set to " + value.AsString());
}

// Returns quietly unless the script failed. The exception ends up in Attempt, or in
// GetNextActionSource for the event before an iteration.
void TCZLoopingAction::RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments) {
  if (RunScriptEvent(name, arguments) != TScriptOutcome::Failed) return;
  const String rule(54, u'-');
  SendMessage(rule, Error);
  SendMessage(u"Error in " + name + u" : " + GetScriptByName(name)->ScriptLanguage, Error);
  if (name.ends_with(u"EachIteration"))
    SendMessage(Format(u"Iterator stopped after %d iterations", FLoop.CurrentIteration), Error);
  SendMessage(rule, Error);
  throw Exception(u"Script error : ");
}

// With a count of 2, Execute sets position 1 and the children run. Afterwards naSelf leads to
// Execute, which moves to 2, and the children run again. The next Execute moves to 3 and ends the
// loop, and the question before the children then goes to the parent.
void TCZLoopingAction::GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) {
  const bool isAfterChildren = state == TCZNextActionSourceState::nsAfterChildren;
  if (!FLoop.Initialised) {
    next = naDelegateToParent;
  } else if (NoMoreIterations()) {
    if (isAfterChildren) SetActionStatus(bsCompleted);
    next = naDelegateToParent;
    FResetOnNextRun = true;
  } else {
    // Stands if there is no runnable child, so the loop still counts through its iterations, and
    // if the event fails, so that Execute can report the stored error.
    next = naSelf;
    try {
      if (!isAfterChildren) RunEvent(u"OnBeforeEachIteration", {{u"Iteration", FLoop.CurrentIteration}});
      if (!isAfterChildren && GetFirstExecutableChildAction()) next = naFirstChild;
    } catch (const std::exception& error) {
      FPendingError = ExceptionMessage(error);
    }
  }
  // Cleared only after it has been read above, so an exit asked for by a child ends this loop once
  // and doesn't linger.
  if (isAfterChildren) FLoop.ExitLoopCalled = false;
}

void TCZLoopingAction::UpdateMirror() {
  if (const auto mirror = GetMirror().As<TCZLoopingAction>()) mirror->FLoop = FLoop;
}

}  // namespace Norvik::Core
