#pragma once

// A path as its parser hands it to the processor.

#include <variant>

#include "Libraries/Yaml/Value.h"

namespace Norvik::Yaml {

struct TPathOperator;
using TPath = std::vector<TPathOperator>;

enum class TFilterOperator {
  foEquals,
  foNotEquals,
  foGreater,
  foGreaterEq,
  foLess,
  foLessEq,
  foRegexMatch,
  foIn,
  foNotIn,
  foContains,
  foSize,
  foEmpty
};

/// A constant, or else the first match of a path.
struct TFilterOperand {
  Ref<TYAMLValue> Literal;
  bool StartsAtRoot{false};
  TPath Path;
};

struct TFilterExpression {
  enum class TKind { And, Or, Not, Truthiness, Comparison };

  TKind Kind;
  /// Of `And`, `Or` and `Not`.
  std::vector<TFilterExpression> Terms;
  TFilterOperand Left;
  TFilterOperator Operator{TFilterOperator::foEquals};
  TFilterOperand Right;
};

struct TChildName {
  String Name;
};
struct TIndexList {
  std::vector<int> Indices;
};
struct TSlice {
  static constexpr int ToTheEnd = -1;

  int Start{0};
  int Stop{ToTheEnd};
  int Step{1};
};
struct TWildcard {};
/// Always followed by another operator.
struct TRecursiveDescent {};

struct TPathOperator {
  std::variant<TChildName, TIndexList, TSlice, TWildcard, TRecursiveDescent, TFilterExpression> Step;
};

/// Raises `EYAMLPathError`.
TPath ParsePath(StringView expression);

}  // namespace Norvik::Yaml
