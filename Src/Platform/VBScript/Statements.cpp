/*
 * Executes parsed statements for TInterpreter. Running a block calls Run for each statement in
 * turn, which hands over to a method for its kind and returns a TFlow; anything but Next ends the
 * block and travels outwards until the loop or procedure it names takes it. Errors travel as
 * exceptions to HandleError, which records them and lets the script go on if the current frame
 * resumes, or adds a position and throws again. Conditions and loop headers catch their own
 * errors, since resuming there must choose a branch or body.
 */
#include <algorithm>

#include "Platform/Rtl/Finally.h"
#include "Platform/VBScript/Interpreter.h"

namespace Norvik::VBScript {
namespace {

using enum TStatement::TKind;

/// Null counts as false.
bool IsTrue(const Variant& value) {
  // An object is judged by its plain value.
  if (value.IsObject()) return IsTrue(Plain(value));
  return !value.IsNull() && ToBoolean(value);
}

/// How a loop ends whose body did not end with `TFlow::Next`.
TFlow Leave(const TStatement& loop, TFlow flow) { return flow == loop.Exit ? TFlow::Next : flow; }

TAssignment AssignmentFor(const Variant& value) { return value.IsObject() ? TAssignment::Set : TAssignment::Let; }

}  // namespace

TFlow TInterpreter::Run(const TBlock& block) {
  CheckStop();
  CheckStack();
  for (const TStatement& statement : block) {
    const auto guarded = [&](const auto& work) {
      try {
        work();
      } catch (const std::exception&) {
        HandleError(statement.Line, statement.Column);
      }
    };
    TFlow flow = TFlow::Next;
    guarded([&] { flow = Run(statement); });
    // Stands outside `guarded`, so that a stop raised here is not swallowed by On Error Resume
    // Next.
    CheckStop();
    // Objects released by the statement are terminated before the next one starts, even when the
    // statement leaves the block. An error in that code is treated as an error of this statement.
    if (FLink->HasReleased()) guarded([&] { TerminateReleased(); });
    if (flow != TFlow::Next) return flow;
  }
  return TFlow::Next;
}

// Returns only if the frame resumes after errors; otherwise it throws. Callers use it inside a
// catch block, and what follows the call is the path taken on resuming.
void TInterpreter::HandleError(int line, int column) {
  CheckStop();
  EVBScriptError error = CurrentError();
  if (FFrame->ResumesNext) {
    FErr->Info = std::move(error.Info);
    return;
  }
  if (error.Line == 0) {
    error.Line = line;
    error.Column = column;
  }
  throw error;
}

TFlow TInterpreter::Run(const TStatement& statement) {
  switch (statement.Kind) {
    case TStatement::TKind::Call: {
      const TExpression& call = statement.Expressions[0];
      // A built-in function knows whether it may stand as a statement.
      if (call.Kind == TExpression::TKind::Name && call.Steps.size() == 1) {
        ValueOfName(call, TCalledAs::Statement);
      } else {
        ValueOf(call);
      }
      break;
    }
    case Let:
    case Set: RunAssignment(statement); break;
    case Append: RunAppend(statement); break;
    case Dim:
      for (const TExpression& array : statement.Expressions) RunDim(array);
      break;
    case ReDim:
    case ReDimPreserve:
      for (const TExpression& array : statement.Expressions) RunReDim(array, statement.Kind == ReDimPreserve);
      break;
    case Erase:
      for (const TExpression& array : statement.Expressions) RunErase(array);
      break;
    case If: return RunIf(statement);
    case Select: return RunSelect(statement);
    case For: return RunFor(statement);
    case ForEach: return RunForEach(statement);
    case DoWhile:
    case LoopWhile: return RunDo(statement);
    case With: return RunWith(statement);
    case Exit: return statement.Exit;
    case ResumeNext:
    case GoToZero:
      // Both forms also clear Err, so an earlier error is not visible after either of them.
      FFrame->ResumesNext = statement.Kind == ResumeNext;
      FErr->Info = {};
      break;
  }
  return TFlow::Next;
}

void TInterpreter::RunAssignment(const TStatement& statement) {
  // The value is computed before the target is looked up.
  Variant value = ValueOf(statement.Expressions[1]);
  if (statement.Kind == Set && !value.IsObject()) Raise(TError::ObjectRequired);
  // An ordinary assignment of an object stores its plain value, not a reference to it.
  if (statement.Kind != Set && value.IsObject()) value = Plain(std::move(value));
  Assign(statement.Expressions[0], std::move(value), statement.Kind == Set ? TAssignment::Set : TAssignment::Let);
}

/// Grows the text where it lies.
void TInterpreter::RunAppend(const TStatement& statement) {
  TSlot& slot = Resolve(statement.Expressions[0]);
  // Growing in place works only for a variable that already holds text. In any other case the
  // statement runs as the full assignment it was written as.
  if (slot.Kind != TSlot::TKind::Variable || !slot.Value.Target().IsText()) return RunAssignment(statement);
  String more;
  // The first operand is the target itself and is skipped. The rest are gathered before the
  // variable is touched, so `s = s & s` adds the old text once.
  for (const TExpression& operand : std::span(statement.Expressions[1].Operands).subspan(1)) {
    const Variant value = Plain(ValueOf(operand));
    if (!value.IsNull()) AppendText(more, ToWholeText(value));
  }
  Variant& text = slot.Value.Target();
  // The operands may have run script code that changed the variable, so its type is checked again.
  if (text.IsText()) return AppendText(text.MutableText(), more);
  text = Apply(TOperator::Concatenate, text, more);
}

/// A loop that comes back to the `Dim` keeps the array that it made the first time.
void TInterpreter::RunDim(const TExpression& array) {
  const TStep& step = array.Steps[0];
  TSlot& slot = Find(FFrame->Slots[array.Slot], step.Member);
  if (slot.IsFixedArray) return;
  std::vector<int32_t> bounds;
  for (const TExpression& bound : step.Arguments) bounds.push_back(bound.Value.AsInteger());
  slot.Value = MakeArray(bounds);
  slot.IsFixedArray = true;
}

void TInterpreter::RunReDim(const TExpression& array, bool preserves) {
  const TStep& step = array.Steps[0];
  const auto resizable = [&](bool checksFixed) -> TSlot& {
    TSlot& slot = Find(FFrame->Slots[array.Slot], step.Member);
    // A name that is still unbound becomes a variable through ReDim.
    if (slot.Kind == TSlot::TKind::Unbound) slot.Kind = TSlot::TKind::Variable;
    if (slot.Kind != TSlot::TKind::Variable) Raise(TError::IllegalAssignment, step.Member);
    if (checksFixed && slot.IsFixedArray) Raise(TError::ArrayIsFixed);
    return slot;
  };
  // A fixed array refuses a plain ReDim before its new bounds are looked at, and ReDim Preserve after they are
  // converted, so that a bound which is no number is a type mismatch there.
  resizable(!preserves);
  std::vector<int32_t> bounds;
  for (const TExpression& bound : step.Arguments) bounds.push_back(ToLong(ValueOf(bound)));
  // The bounds may have run script code, so the slot is looked up again.
  TSlot& slot = resizable(true);

  Variant& variable = slot.Value.Target();
  // Only an array that already has dimensions can keep its items; otherwise Preserve makes a new
  // array like a plain ReDim.
  if (preserves && variable.IsArray() && !variable.Array().Lengths.empty())
    return ResizeArray(variable.MutableArray(), bounds);
  variable = MakeArray(bounds);
}

void TInterpreter::RunErase(const TExpression& array) {
  TSlot& slot = Resolve(array);
  Variant& variable = slot.Value.Target();
  if (slot.Kind != TSlot::TKind::Variable || !variable.IsArray()) Raise(TError::TypeMismatch, u"Erase");
  if (slot.IsFixedArray) {
    // A fixed array keeps its bounds and only loses its items, while a dynamic one goes back to
    // having no dimensions.
    std::ranges::fill(variable.MutableArray().Items, Variant());
  } else {
    variable = TVarArray();
  }
}

// No value means that the condition failed and the script resumes. Each caller decides for itself
// where to continue.
std::optional<bool> TInterpreter::Test(const TExpression& condition, int line, int column) {
  try {
    return IsTrue(ValueOf(condition));
  } catch (const std::exception&) {
    HandleError(line, column);
    return std::nullopt;
  }
}

/// After a failed condition, the next statement is the first of its branch.
TFlow TInterpreter::RunIf(const TStatement& statement) {
  for (const TBranch& branch : statement.Branches) {
    if (branch.Tests.empty() || Test(branch.Tests[0], branch.Line, branch.Column).value_or(true))
      return Run(branch.Body);
  }
  return TFlow::Next;
}

TFlow TInterpreter::RunSelect(const TStatement& statement) {
  // The value is computed once, however many cases are compared with it.
  const Variant value = ValueOf(statement.Expressions[0]);
  const auto matches = [&](const TExpression& test) {
    return IsTrue(Apply(TOperator::Equal, value, ValueOf(test), {.Right = test.Kind == TExpression::TKind::Literal}));
  };
  for (const TBranch& branch : statement.Branches) {
    try {
      if (!branch.Tests.empty() && std::ranges::none_of(branch.Tests, matches)) continue;
    } catch (const std::exception&) {
      // If the script resumes after a failed test, control falls through and the body of that very
      // case runs.
      HandleError(branch.Line, branch.Column);
    }
    return Run(branch.Body);
  }
  return TFlow::Next;
}

/// When the header of a loop fails under `On Error Resume Next`, the body runs once.
TFlow TInterpreter::RunAfterFailedHeader(const TStatement& loop) {
  // Throws unless the script resumes, so the body is reached only under On Error Resume Next.
  HandleError(loop.Line, loop.Column);
  return Leave(loop, Run(loop.Body));
}

TFlow TInterpreter::RunFor(const TStatement& loop) {
  const TExpression& counter = loop.Expressions[0];
  Variant value, step;
  double limit = 0;
  try {
    // Start, limit and step are computed once. Changing their variables in the body has no effect
    // on the loop.
    value = ToNumber(ValueOf(loop.Expressions[1]));
    limit = ToDouble(ValueOf(loop.Expressions[2]));
    step = ToNumber(ValueOf(loop.Expressions[3]));
  } catch (const std::exception&) {
    return RunAfterFailedHeader(loop);
  }
  const bool countsDown = step.AsDouble() < 0;
  // The counter is read back from its variable, so an assignment to it in the body does count.
  for (;; value = Apply(TOperator::Add, ValueOfName(counter), step)) {
    // Must be read before `value` is moved into the counter. The counter is assigned before the
    // test, so after `For i = 1 To 3` has run out, `i` is 4.
    const double number = ToDouble(value);
    AssignToName(counter, std::move(value), TAssignment::Let);
    if (countsDown ? number < limit : number > limit) return TFlow::Next;
    if (const TFlow flow = Run(loop.Body); flow != TFlow::Next) return Leave(loop, flow);
  }
}

TFlow TInterpreter::RunForEach(const TStatement& loop) {
  // Made inside the try block but needed after it, hence the optional.
  std::optional<TEnumerator> enumerator;
  try {
    enumerator.emplace(ValueOf(loop.Expressions[1]));
  } catch (const std::exception&) {
    return RunAfterFailedHeader(loop);
  }
  TEnumerator& elements = *enumerator;
  while (const std::optional<Variant> element = elements.Next()) {
    AssignToName(loop.Expressions[0], *element, AssignmentFor(*element));
    if (const TFlow flow = Run(loop.Body); flow != TFlow::Next) return Leave(loop, flow);
  }
  // Running out of elements leaves the variable empty. After "Exit For" this line is not reached
  // and the last element stays.
  if (TSlot& slot = Resolve(loop.Expressions[0]); slot.Kind == TSlot::TKind::Variable) slot.Assignable() = Variant();
  return TFlow::Next;
}

TFlow TInterpreter::RunDo(const TStatement& loop) {
  const bool testsFirst = loop.Kind == DoWhile;
  for (bool isFirstTurn = true;; isFirstTurn = false) {
    // A condition at the bottom is tested from the second turn on, before the body is repeated, so
    // the body runs at least once.
    if (!loop.Expressions.empty() && (testsFirst || !isFirstTurn)) {
      const std::optional<bool> holds = Test(loop.Expressions[0], loop.Line, loop.Column);
      // "While" ends on false and "Until" on true, which is when the result equals IsUntil. If the
      // condition failed and the script resumes, a test at the top goes on into the body and a
      // test at the bottom leaves the loop.
      if (holds ? *holds == loop.IsUntil : !testsFirst) return TFlow::Next;
    }
    if (const TFlow flow = Run(loop.Body); flow != TFlow::Next) return Leave(loop, flow);
  }
}

TFlow TInterpreter::RunWith(const TStatement& statement) {
  const Variant object = ValueOf(statement.Expressions[0]);
  if (!object.IsObject()) Raise(TError::ObjectRequired);
  // The frame points to the local `object`. `leave` is declared after it and so is destroyed
  // first, which puts the outer With back before the object goes away, also when an exception
  // passes.
  const Finally leave([this, outer = std::exchange(FFrame->With, &object)] { FFrame->With = outer; });
  return Run(statement.Body);
}

}  // namespace Norvik::VBScript
