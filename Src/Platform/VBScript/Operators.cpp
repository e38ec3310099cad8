#include "Platform/VBScript/Operators.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Norvik::VBScript {
namespace {

using enum TOperator;
using enum TVarType;

/// The numeric types from the least precise up. A Boolean counts as an Integer and a date as a Double.
enum class TRank { Byte, Integer, Long, Single, Double, Currency };

TRank RankOf(const Variant& number) {
  switch (number.Type()) {
    case Byte: return TRank::Byte;
    case Boolean:
    case SmallInt: return TRank::Integer;
    case Integer: return TRank::Long;
    case Single: return TRank::Single;
    case Currency: return TRank::Currency;
    default: return TRank::Double;
  }
}

TRank CommonRank(const Variant& left, const Variant& right) {
  const TRank low = std::min(RankOf(left), RankOf(right)), high = std::max(RankOf(left), RankOf(right));
  return low == TRank::Long && high == TRank::Single ? TRank::Double : high;
}

/// Of that rank, or of the first higher one that holds it.
Variant WholeResult(int64_t value, TRank rank) {
  if (rank == TRank::Byte && std::in_range<uint8_t>(value)) return static_cast<uint8_t>(value);
  if (rank <= TRank::Integer && std::in_range<int16_t>(value)) return static_cast<int16_t>(value);
  if (std::in_range<int32_t>(value)) return static_cast<int32_t>(value);
  return static_cast<double>(value);
}

Variant FloatResult(double value, TRank rank) {
  if (!std::isfinite(value)) Raise(TError::Overflow);
  if (rank == TRank::Single && std::abs(value) <= std::numeric_limits<float>::max()) return static_cast<float>(value);
  return value;
}

template <class Number>
Number Calculate(TOperator op, Number left, Number right) {
  return op == Add ? left + right : op == Subtract ? left - right : left * right;
}

Variant AddOrMultiply(TOperator op, const Variant& left, const Variant& right) {
  const TRank rank = CommonRank(left, right);
  if (rank <= TRank::Long) return WholeResult(Calculate(op, left.AsInt64(), right.AsInt64()), rank);

  const int dates = (left.Type() == Date) + (right.Type() == Date);
  const double result = Calculate(op, left.AsDouble(), right.AsDouble());
  if ((op == Add && dates > 0) || (op == Subtract && dates == 1)) return CheckedDate(result);
  if (rank != TRank::Currency) return FloatResult(result, rank);

  // A long double holds every currency exactly.
  const auto scaled = [](const Variant& number) -> long double {
    return number.Type() == Currency ? number.AsCurrency().TenThousandths : number.AsDouble() * 1.0L * TCurrency::Scale;
  };
  const long double exact =
      std::nearbyint(Calculate(op, scaled(left), scaled(right)) / (op == Multiply ? TCurrency::Scale : 1));
  if (!(std::abs(exact) < 0x1p63L)) Raise(TError::Overflow);
  return TCurrency{static_cast<int64_t>(exact)};
}

Variant Arithmetic(TOperator op, const Variant& left, const Variant& right) {
  if (op == Power) {
    const double result = std::pow(left.AsDouble(), right.AsDouble());
    if (std::isnan(result) || (left.AsDouble() == 0 && right.AsDouble() < 0)) Raise(TError::InvalidCall);
    return FloatResult(result, TRank::Double);
  }
  if (op == Divide) {
    if (right.AsDouble() == 0) Raise(left.AsDouble() == 0 ? TError::Overflow : TError::DivisionByZero);
    return FloatResult(left.AsDouble() / right.AsDouble(), CommonRank(left, right));
  }
  if (op != IntegerDivide && op != Mod) return AddOrMultiply(op, left, right);
  const int64_t dividend = left.AsInteger(), divisor = right.AsInteger();
  if (divisor == 0) Raise(TError::DivisionByZero);
  return WholeResult(op == Mod ? dividend % divisor : dividend / divisor, CommonRank(left, right));
}

std::partial_ordering Order(const Variant& left, const Variant& right, TLiterals literals) {
  if (left.IsArray() || right.IsArray()) Raise(TError::TypeMismatch);
  if (left.IsText() != right.IsText()) {
    const Variant& other = left.IsText() ? right : left;
    const bool textIsLiteral = left.IsText() ? literals.Left : literals.Right;
    const bool otherIsLiteral = left.IsText() ? literals.Right : literals.Left;
    if (other.IsEmpty() || (textIsLiteral && !otherIsLiteral)) return ToText(left) <=> ToText(right);
    if (!otherIsLiteral) return left.IsText() <=> right.IsText();
    if (other.Type() == Date) return ToDate(left) <=> ToDate(right);
    if (other.Type() == Boolean) return ToText(left) <=> ToText(right);
  } else if (left.IsText()) {
    return left.Text() <=> right.Text();
  }
  if (left.Type() == Currency && right.Type() == Currency) {
    return left.AsCurrency().TenThousandths <=> right.AsCurrency().TenThousandths;
  }
  const double x = ToDouble(left), y = ToDouble(right);
  if (left.Type() == Single || right.Type() == Single) return static_cast<float>(x) <=> static_cast<float>(y);
  return x <=> y;
}

bool Compare(TOperator op, std::partial_ordering order) {
  switch (op) {
    case Equal: return order == 0;
    case NotEqual: return order != 0;
    case Less: return order < 0;
    case LessOrEqual: return order <= 0;
    case Greater: return order > 0;
    default: return order >= 0;
  }
}

/// A Boolean, or a whole number of at most 32 bits.
Variant ToBits(const Variant& value) {
  if (const std::optional<bool> word = BooleanWord(value)) return *word;
  const Variant number = ToNumber(value);
  return RankOf(number) <= TRank::Long ? number : number.AsInteger();
}

Variant Bitwise(TOperator op, const Variant& left, const Variant& right) {
  const int32_t x = left.AsInteger(), y = right.AsInteger();
  const int32_t bits = op == And ? x & y : op == Or ? x | y : op == Xor ? x ^ y : op == Eqv ? ~(x ^ y) : ~x | y;
  if (left.Type() == Boolean && right.Type() == Boolean) return bits != 0;
  const TRank rank = CommonRank(left, right);
  return WholeResult(rank == TRank::Byte ? bits & 0xFF : bits, rank);
}

Variant Logical(TOperator op, const Variant& left, const Variant& right) {
  if (!left.IsNull() && !right.IsNull()) return Bitwise(op, ToBits(left), ToBits(right));
  if (left.IsNull() && right.IsNull()) return left;

  // With one side unknown, there is a result only where the other side decides it.
  const Variant known = ToBits(left.IsNull() ? right : left);
  const int32_t bits = known.AsInteger();
  if ((op == And && bits == 0) || ((op == Or || (op == Imp && left.IsNull())) && bits != 0)) return known;
  return op == Imp && right.IsNull() && bits != -1 ? Not(known) : Variant::Null();
}

}  // namespace

Variant Apply(TOperator op, const Variant& left, const Variant& right, TLiterals literals) {
  if (op == Is) {
    if (!left.IsObject() || !right.IsObject()) Raise(TError::ObjectRequired);
    return left == right;
  }
  if (left.IsObject() || right.IsObject()) return Apply(op, Plain(left), Plain(right), literals);
  if (op >= And) return Logical(op, left, right);

  const bool addsTexts = op == Add && (left.IsText() || right.IsText()) && (left.IsText() || left.IsEmpty()) &&
                         (right.IsText() || right.IsEmpty());
  if (op == Concatenate || addsTexts) {
    if (left.IsNull() && right.IsNull()) return left;
    String text = left.IsNull() ? String() : ToWholeText(left);
    if (!right.IsNull()) AppendText(text, ToWholeText(right));
    return text;
  }
  if (left.IsNull() || right.IsNull()) return Variant::Null();
  if (op >= Equal) return Compare(op, Order(left, right, literals));
  return Arithmetic(op, ToNumber(left), ToNumber(right));
}

Variant Negate(const Variant& value) { return Apply(Subtract, int16_t{0}, value); }

Variant Not(const Variant& value) {
  const Variant plain = Plain(value);
  if (plain.IsNull()) return plain;
  const Variant bits = ToBits(plain);
  return Bitwise(Imp, bits, Bitwise(Xor, bits, bits));
}

}  // namespace Norvik::VBScript
