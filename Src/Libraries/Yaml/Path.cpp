/*
 * Runs a parsed path over a tree of values. TYAMLPathProcessor holds the steps that ParsePath
 * made, and a TWalk takes them from a root: it applies the first step to the current value, visits
 * the children that fit with the remaining steps, and records a value once no step is left.
 * Filters start walks of their own for the paths inside them. The same walk serves both kinds of
 * query, as a limit on the matches lets it stop at the first one.
 */
#include "Libraries/Yaml/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Libraries/Yaml/PathSyntax.h"

namespace Norvik::Yaml {
namespace {

using enum TFilterOperator;
using TSteps = std::span<const TPathOperator>;

bool HasChildren(const TYAMLValue& value) { return value.IsSequence() || value.IsMapping(); }

int64_t SizeOf(const TYAMLValue& value) { return HasChildren(value) ? value.GetCount() : std::ssize(value.AsString()); }

double NumberOf(const TYAMLValue& value) {
  return value.IsFloat() ? value.AsFloat() : static_cast<double>(value.AsInteger());
}

// False, zero, null, an empty text and an empty collection do not count as true.
bool IsTruthy(const TYAMLValue& value) {
  if (value.IsBoolean()) return value.AsBoolean();
  if (value.IsNumeric()) return NumberOf(value) != 0;
  return value.IsString() || HasChildren(value) ? SizeOf(value) > 0 : !value.IsNull();
}

bool AreEqual(const TYAMLValue& left, const TYAMLValue& right) {
  // Integers compare exactly; a float on either side brings a tolerance of 1e-10.
  if (left.IsInteger() && right.IsInteger()) return left.AsInteger() == right.AsInteger();
  if (left.IsNumeric() && right.IsNumeric()) return std::abs(NumberOf(left) - NumberOf(right)) < 1e-10;
  if (left.IsBoolean() && right.IsBoolean()) return left.AsBoolean() == right.AsBoolean();
  // Values of different types compare by their texts. Of two with the same type only strings and
  // nulls do, so two sequences are never equal, not even one with itself.
  const bool comparesAsText = left.GetValueType() != right.GetValueType() || left.IsString() || left.IsNull();
  return comparesAsText && left.AsString() == right.AsString();
}

bool IsLess(const TYAMLValue& left, const TYAMLValue& right) {
  if (left.IsInteger() && right.IsInteger()) return left.AsInteger() < right.AsInteger();
  if (left.IsNumeric() && right.IsNumeric()) return NumberOf(left) < NumberOf(right);
  return left.AsString() < right.AsString();
}

bool CompareYAMLValues(const TYAMLValue& left, const TYAMLValue& right, TFilterOperator comparison) {
  switch (comparison) {
    case foEquals: return AreEqual(left, right);
    case foNotEquals: return !AreEqual(left, right);
    case foGreater: return IsLess(right, left);
    case foGreaterEq: return IsLess(right, left) || AreEqual(left, right);
    case foLess: return IsLess(left, right);
    case foLessEq: return IsLess(left, right) || AreEqual(left, right);
    case foContains: return !right.AsString().empty() && Contains(left.AsString(), right.AsString());
    case foSize: return SizeOf(left) == right.AsInteger();
    // The right side is the expected answer: true asks for an empty value, false for one that is
    // not.
    case foEmpty: return (SizeOf(left) == 0) == right.AsBoolean();
    case foRegexMatch:
    case foIn:
    case foNotIn: break;
  }
  return false;
}

/// One run of a path from one root.
class TWalk {
 public:
  static std::vector<Ref<TYAMLValue>> Matches(TYAMLValue& root, TSteps steps, size_t limit) {
    TWalk walk(root, limit);
    walk.Visit(root, steps);
    return std::move(walk.FMatches);
  }

  /// Null when nothing matches.
  static Ref<TYAMLValue> FirstMatch(TYAMLValue& root, TSteps steps) {
    const auto matches = Matches(root, steps, 1);
    return matches.empty() ? nullptr : matches.front();
  }

 private:
  TWalk(TYAMLValue& root, size_t limit) : FRoot(root), FLimit(limit) {}

  bool IsDone() const { return FMatches.size() == FLimit; }

  // A scalar with steps left leads nowhere. Testing the limit here turns the loops that are still
  // running into quick returns.
  void Visit(TYAMLValue& value, TSteps steps) {
    if (IsDone()) return;
    if (steps.empty()) {
      FMatches.emplace_back(&value);
    } else if (HasChildren(value)) {
      // The step's type picks the overload. It gets its own step along with the rest, so that a
      // descent can pass the same steps down again.
      std::visit([&](const auto& step) { Apply(step, value.AsCollection(), steps); }, steps.front().Step);
    }
  }

  void Apply(const TChildName& step, TYAMLCollection& value, TSteps steps) {
    if (!value.IsMapping()) return;
    if (TYAMLValue* child = value.AsMapping().Find(step.Name)) Visit(*child, steps.subspan(1));
  }

  void Apply(const TIndexList& step, TYAMLCollection& value, TSteps steps) {
    if (!value.IsSequence()) return;
    for (const int index : step.Indices) {
      if (index < value.GetCount()) Visit(*value.Children()[index], steps.subspan(1));
    }
  }

  // A negative Start makes both ends count from the back. With 5 items and a Step of 1, Start -3
  // and Stop -1 give indices 2 and 3, and a Start of -9 is raised to 0. For a Start of 0 or more,
  // a Stop no greater than it means the end, so 3 and 1 give indices 3 and 4.
  void Apply(const TSlice& slice, TYAMLCollection& value, TSteps steps) {
    if (!value.IsSequence()) return;
    const int64_t count = value.GetCount();
    const int64_t origin = slice.Start < 0 ? count : 0;
    const bool toTheEnd = slice.Stop == TSlice::ToTheEnd || (slice.Start >= 0 && slice.Stop <= slice.Start);
    const int64_t stop = toTheEnd ? count : std::min(origin + slice.Stop, count);
    for (int64_t i = std::max<int64_t>(origin + slice.Start, 0); i < stop; i += slice.Step) {
      Visit(*value.Children()[i], steps.subspan(1));
    }
  }

  void Apply(const TWildcard&, TYAMLCollection& value, TSteps steps) {
    for (const Ref<TYAMLValue>& child : value.Children()) Visit(*child, steps.subspan(1));
  }

  /// Finds a name at every depth, but not inside a value that it has found.
  void Apply(const TRecursiveDescent&, TYAMLCollection& value, TSteps steps) {
    const auto* wanted = std::get_if<TChildName>(&steps[1].Step);
    for (int i = 0; wanted && i < value.GetCount(); ++i) {
      const bool found = value.IsMapping() && value.AsMapping().GetKey(i) == wanted->Name;
      Visit(*value.Children()[i], found ? steps.subspan(2) : steps);
    }
  }

  void Apply(const TFilterExpression& filter, TYAMLCollection& value, TSteps steps) {
    for (const Ref<TYAMLValue>& child : value.Children()) {
      // Asking IsDone first saves the filter's own walks once the limit is reached.
      if (!IsDone() && Holds(filter, *child)) Visit(*child, steps.subspan(1));
    }
  }

  bool Holds(const TFilterExpression& filter, TYAMLValue& item) const {
    using enum TFilterExpression::TKind;
    const auto holds = [&](const TFilterExpression& term) { return Holds(term, item); };
    switch (filter.Kind) {
      case And: return std::ranges::all_of(filter.Terms, holds);
      case Or: return std::ranges::any_of(filter.Terms, holds);
      case Not: return !holds(filter.Terms.front());
      case Truthiness: return IsTruthy(*ValueOf(filter.Left, item));
      case Comparison: break;
    }
    return CompareYAMLValues(*ValueOf(filter.Left, item), *ValueOf(filter.Right, item), filter.Operator);
  }

  // A path that finds nothing counts as null, so a comparison still has two values and the bare
  // path is not truthy.
  Ref<TYAMLValue> ValueOf(const TFilterOperand& operand, TYAMLValue& item) const {
    if (operand.Literal) return operand.Literal;
    const Ref<TYAMLValue> match = FirstMatch(operand.StartsAtRoot ? FRoot : item, operand.Path);
    return match ? match : TYAMLValue::CreateNull();
  }

  TYAMLValue& FRoot;
  size_t FLimit;
  std::vector<Ref<TYAMLValue>> FMatches;
};

}  // namespace

TYAMLPathProcessor::TYAMLPathProcessor(StringView expression) : FOperators(ParsePath(expression)) {}

TYAMLPathProcessor::~TYAMLPathProcessor() = default;

// Matches are listed in the order of the walk, and a value reached twice is listed twice.
Ref<TYAMLSequence> TYAMLPathProcessor::Query(TYAMLValue& root) const {
  const auto result = New<TYAMLSequence>(&root);
  for (auto& match : TWalk::Matches(root, FOperators, std::numeric_limits<size_t>::max())) result->AddItem(match);
  return result;
}

// `match` is set either way. A path that leads to a null also yields a null, and only the result
// tells the two apart.
bool TYAMLPathProcessor::QuerySingle(TYAMLValue& root, Ref<TYAMLValue>& match) const {
  const Ref<TYAMLValue> found = TWalk::FirstMatch(root, FOperators);
  match = found ? found : TYAMLValue::CreateNull();
  return found != nullptr;
}

// An empty expression is answered here and does not get to ParsePath.
Ref<TYAMLSequence> TYAMLPathProcessor::Query(TYAMLValue& root, StringView expression) {
  return expression.empty() ? New<TYAMLSequence>() : TYAMLPathProcessor(expression).Query(root);
}

bool TYAMLPathProcessor::QuerySingle(TYAMLValue& root, StringView expression, Ref<TYAMLValue>& match) {
  if (!expression.empty()) return TYAMLPathProcessor(expression).QuerySingle(root, match);
  match = TYAMLValue::CreateNull();
  return false;
}

}  // namespace Norvik::Yaml
