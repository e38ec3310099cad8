#pragma once

#include "Platform/VBScript/Values.h"

namespace Norvik::VBScript {

enum class TOperator : uint8_t {
  Power,
  Multiply,
  Divide,
  IntegerDivide,
  Mod,
  Add,
  Subtract,
  Concatenate,
  Equal,
  NotEqual,
  Less,
  LessOrEqual,
  Greater,
  GreaterOrEqual,
  Is,
  And,
  Or,
  Xor,
  Eqv,
  Imp
};

/// Which operands are written as literals. A number is less than any text, unless a literal says how to compare them.
struct TLiterals {
  bool Left{false};
  bool Right{false};
};

Variant Apply(TOperator op, const Variant& left, const Variant& right, TLiterals literals = {});
Variant Negate(const Variant& value);
Variant Not(const Variant& value);

}  // namespace Norvik::VBScript
