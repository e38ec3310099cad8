/*
 * Evaluates expression trees and carries out assignments to them. Reading starts in ValueOf, which
 * recurses by kind, and paths go step by step from a name or root through member access and
 * indexing. Assign reads all but the last part of its target and writes that one, except for
 * nested arrays, which it must change in place. The arguments of a step live in a TArguments
 * object, which has to outlast the call because references passed to the callee can point into it.
 */
#include <algorithm>
#include <forward_list>

#include "Platform/VBScript/Interpreter.h"

namespace Norvik::VBScript {

using TKind = TExpression::TKind;

/// The arguments of one step. A variable is passed by reference. So is an element of an array, but as a copy that goes
/// back afterwards, since the callee may resize the array.
class TInterpreter::TArguments {
 public:
  // Evaluates the arguments from left to right. The extra place is for the value that With adds.
  TArguments(TInterpreter& run, const TStep& step) {
    FValues.reserve(step.Arguments.size() + 1);
    for (const TExpression& argument : step.Arguments) FValues.push_back(Pass(run, argument));
  }

  TScriptMethodArgs Get() { return FValues; }

  /// For a write, whose value comes after the indexes.
  TScriptMethodArgs With(Variant value) {
    FValues.push_back(std::move(value));
    return FValues;
  }

  /// Ends a call that gave `result`.
  Variant Finish(Variant result) {
    // The list is in reverse order of the arguments. If one element is passed twice and both
    // copies change, the copy of the earlier argument is written last and wins.
    for (TElement& element : FElements) {
      if (!IsChanged(element.Before, element.After) || !element.Array.IsArray()) continue;
      // PutIndexed takes the new value behind the indexes, in the same list.
      element.Indexes.push_back(std::move(element.After));
      PutIndexed(element.Array, {}, element.Indexes, TAssignment::Let);
    }
    return result;
  }

 private:
  // Array refers to the caller's variable, while After is what the callee changes. The indexes are
  // kept so that they need not be evaluated again for the way back.
  struct TElement {
    Variant& Array;
    std::vector<Variant> Indexes;
    Variant Before, After;
  };

  // A bare variable gives a direct reference and `a(1)` on an array gives a reference to a copy.
  // Anything else, such as `o.x`, `a()` or a function's name, is passed as a value.
  Variant Pass(TInterpreter& run, const TExpression& argument) {
    if (argument.Kind != TKind::Name || argument.Steps.size() > 1) return run.ValueOf(argument);
    TSlot& slot = run.Resolve(argument);
    if (slot.Kind != TSlot::TKind::Variable) return run.ValueOf(argument);
    Variant& variable = slot.Value.Target();
    if (argument.IsBareName()) return Variant::ReferenceTo(variable);
    if (!variable.IsArray() || argument.Steps[0].Arguments.empty()) return run.ValueOf(argument);

    TElement& element = FElements.emplace_front(variable);
    for (const TExpression& index : argument.Steps[0].Arguments)
      element.Indexes.emplace_back(ToLong(run.ValueOf(index)));
    // Both start out equal, so a difference in Finish means that the callee wrote to its
    // parameter.
    element.Before = element.After = GetIndexed(variable, argument.Steps[0].Member, element.Indexes);
    return Variant::ReferenceTo(element.After);
  }

  std::vector<Variant> FValues;
  // The nodes of this list do not move when others are added, which keeps the references to After
  // valid. Elements of a vector could move.
  std::forward_list<TElement> FElements;
};

Variant TInterpreter::ValueOf(const TExpression& expression) {
  // Nested expressions recurse through here, so the stack is checked on each entry.
  CheckStack();
  switch (expression.Kind) {
    // A literal goes on to the return after the switch.
    case TKind::Literal: break;
    case TKind::Name:
      return expression.Steps.size() == 1 ? ValueOfName(expression) : ValueOfPath(expression, expression.Steps.size());
    case TKind::Path: return ValueOfPath(expression, expression.Steps.size());
    case TKind::Me:
      if (!FFrame->Scope.Me) Raise(TError::InvalidMe);
      return FFrame->Scope.Me;
    case TKind::With:
      if (!FFrame->With) Raise(TError::UnqualifiedReference);
      return *FFrame->With;
    case TKind::New: return CreateInstance(expression.Value.Text());
    case TKind::Parenthesised: return ValueOf(expression.Operands[0]);
    case TKind::Negate: return Negate(ValueOf(expression.Operands[0]));
    case TKind::Not: return Not(ValueOf(expression.Operands[0]));
    case TKind::Chain: return ValueOfChain(expression);
  }
  return expression.Value;
}

// Every operand is evaluated, so `And` and `Or` do not stop early when the left side already
// settles the result.
Variant TInterpreter::ValueOfChain(const TExpression& chain) {
  Variant value = ValueOf(chain.Operands[0]);
  for (size_t i = 0; i < chain.Operators.size(); ++i) {
    const TExpression& right = chain.Operands[i + 1];
    // The left side counts as a literal for the first operator only; after that it is a computed
    // value. In `1 + 2 = x` the comparison has no literal on its left.
    const TLiterals literals{i == 0 && chain.Operands[0].Kind == TKind::Literal, right.Kind == TKind::Literal};
    value = Apply(chain.Operators[i], value, ValueOf(right), literals);
  }
  return value;
}

// Only the first `count` steps are applied.
Variant TInterpreter::ValueOfPath(const TExpression& path, size_t count) {
  const bool isName = path.Kind == TKind::Name;
  Variant value = isName ? ValueOfName(path) : ValueOf(path.Operands[0]);
  // A name has already used up step 0 in ValueOfName, so the loop starts at 1 for it and at 0 for
  // other roots.
  for (size_t i = isName; i < count; ++i) {
    // The error quotes the step before, which is the part that gave no object: if `a.b` is a
    // number, `a.b.c` names `b`.
    if (i > 0 && !path.Steps[i].Member.empty() && !value.IsObject())
      Raise(TError::ObjectRequired, path.Steps[i - 1].Member);
    value = ValueOfStep(value, path.Steps[i]);
  }
  return value;
}

// Arguments are evaluated before the access, and changed array elements go back after it. An empty
// member name means indexing, as in the second step of `a(1)(2)`.
Variant TInterpreter::ValueOfStep(const Variant& value, const TStep& step) {
  TArguments arguments(*this, step);
  return arguments.Finish(step.Member.empty() ? GetIndexed(value, {}, arguments.Get())
                                              : GetMember(value, step.Member, arguments.Get()));
}

Variant TInterpreter::ValueOfName(const TExpression& name, TCalledAs how) {
  const TStep& step = name.Steps[0];
  TSlot& slot = Resolve(name);
  // Without an argument list a held value is returned as it is. A slot without one, such as that
  // of a procedure, is called with no arguments.
  if (!step.HasArguments) return slot.HoldsValue() ? slot.Value.Target() : ValueOfSlot(slot, step.Member, {}, how);
  TArguments arguments(*this, step);
  return arguments.Finish(ValueOfSlot(slot, step.Member, arguments.Get(), how));
}

Variant TInterpreter::ValueOfSlot(TSlot& slot, StringView name, TScriptMethodArgs arguments, TCalledAs how) {
  switch (slot.Kind) {
    case TSlot::TKind::Procedure: return CallProcedure(*slot.Procedure, arguments, nullptr);
    case TSlot::TKind::Member: return FFrame->Scope.Me->GetOwn(name, arguments);
    case TSlot::TKind::BuiltIn: return CallBuiltIn(*slot.BuiltIn, *this, arguments, how);
    case TSlot::TKind::Host:
      return GetHostMember(*slot.Value.AsObject().As<IDispatch>(), slot.HostMember, name, arguments);
    default:
      // `a()` is the whole array.
      return arguments.empty() && slot.Value.Target().IsArray() ? slot.Value.Target()
                                                                : GetIndexed(slot.Value.Target(), name, arguments);
  }
}

// The value has been worked out before this call, so the right side of an assignment runs before
// the indexes of its target.
void TInterpreter::Assign(const TExpression& target, Variant value, TAssignment how) {
  const std::span steps(target.Steps);
  if (target.Kind == TKind::Path) return AssignAlong(ValueOf(target.Operands[0]), steps, std::move(value), how);
  if (steps.size() == 1) return AssignToName(target, std::move(value), how);

  TSlot& slot = Resolve(target);
  // In `a(1)(2) = x` the walk needs the variable itself, because ValueOfName would return the
  // inner array as a separate value.
  if (slot.Kind == TSlot::TKind::Variable && slot.Value.Target().IsArray() && steps[1].Member.empty()) {
    return AssignToNested(slot.Value.Target(), steps, std::move(value), how);
  }
  // For `o.p.q = x` this reads `o`, and the steps `p` and `q` remain for AssignAlong.
  Variant start = ValueOfName(target);
  if (!start.IsObject()) Raise(TError::ObjectRequired, steps[0].Member);
  AssignAlong(std::move(start), steps.subspan(1), std::move(value), how);
}

void TInterpreter::AssignToName(const TExpression& target, Variant value, TAssignment how) {
  const TStep& step = target.Steps[0];
  TSlot& slot = Resolve(target);
  if (slot.Kind == TSlot::TKind::Variable && !step.HasArguments) {
    slot.Assignable() = std::move(value);
    return;
  }
  TArguments indexes(*this, step);
  // The new value becomes the last argument, behind the indexes.
  const TScriptMethodArgs arguments = indexes.With(std::move(value));
  if (slot.Kind == TSlot::TKind::Member) {
    FFrame->Scope.Me->PutOwn(step.Member, arguments, how);
  } else if (slot.Kind == TSlot::TKind::Host) {
    PutHostMember(*slot.Value.AsObject().As<IDispatch>(), slot.HostMember, step.Member, arguments, how);
  } else if (slot.Kind == TSlot::TKind::Variable ||
             (slot.HoldsValue() && slot.Value.IsObject() && how == TAssignment::Let)) {
    // This also serves a slot that is not a variable but holds an object: a plain assignment goes
    // to that object, while `Set` ends in the error below.
    PutIndexed(slot.Value.Target(), step.Member, arguments, how);
  } else {
    Raise(TError::IllegalAssignment, step.Member);
  }
}

// Needs at least one step. The steps before the last are read and the last one is written.
void TInterpreter::AssignAlong(Variant start, std::span<const TStep> steps, Variant value, TAssignment how) {
  for (; steps.size() > 1; steps = steps.subspan(1)) {
    // Looks one step ahead. For `o.list(1)(2) = x` with an array in a public field, reading
    // `list(1)` would give a separate value, so the field itself is handed on.
    const auto instance = start.IsObject() && steps[1].Member.empty() ? start.AsObject().As<TInstance>() : nullptr;
    Variant* field = instance ? instance->FindPublicField(steps[0].Member) : nullptr;
    if (field && field->IsArray()) return AssignToNested(*field, steps, std::move(value), how);
    start = ValueOfStep(start, steps[0]);
  }
  TArguments indexes(*this, steps[0]);
  PutMember(start, steps[0].Member, indexes.With(std::move(value)), how);
}

/// As in `a(1)(2) = x`, which changes the inner array where it lies. All indexes are worked out before the walk,
/// because that can run code which resizes the arrays.
void TInterpreter::AssignToNested(Variant& array, std::span<const TStep> steps, Variant value, TAssignment how) {
  std::vector<std::vector<Variant>> levels;
  for (const TStep& step : steps) {
    // The first step may carry the array's name. A later named step ends the indexing, so
    // `a(1)(2).b` gives two levels.
    if (!levels.empty() && !step.Member.empty()) break;
    std::vector<Variant>& indexes = levels.emplace_back();
    for (const TExpression& index : step.Arguments) indexes.push_back(Plain(ValueOf(index)));
  }

  Variant* place = &array;
  size_t depth = 0;
  for (; depth < levels.size() && place->IsArray(); ++depth) {
    TVarArray& items = place->MutableArray();
    // The pointer leads into the array's storage, which is why no index may be evaluated during
    // this loop.
    place = &items.Items[ElementPosition(items, levels[depth])];
  }
  // Arrays took up all steps, so `place` is the element to write.
  if (depth == steps.size()) {
    *place = std::move(value);
    return;
  }
  // An element on the way was not an array, or a named step follows. From here on the assignment
  // goes through the value found there.
  Variant object = *place;
  // Stops before the last step, since that one is written and not read.
  for (; depth < levels.size() && depth + 1 < steps.size(); ++depth) object = GetIndexed(object, {}, levels[depth]);
  // The remaining steps begin with a member name, as `.b` does in `a(1)(2).b = x`.
  if (depth == levels.size()) return AssignAlong(std::move(object), steps.subspan(depth), std::move(value), how);
  // The last step is an index on something other than an array. If `a(1)` holds an object,
  // `a(1)(2) = x` sends it 2 and x with an empty member name.
  levels[depth].push_back(std::move(value));
  PutMember(object, {}, levels[depth], how);
}

}  // namespace Norvik::VBScript
