#include <algorithm>
#include <bit>
#include <cmath>

#include "Platform/VBScript/Library.h"
#include "Platform/VBScript/Operators.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

Variant Checked(double result) {
  if (std::isnan(result)) Raise(TError::InvalidCall);
  if (std::isinf(result)) Raise(TError::Overflow);
  return result;
}

/// The first argument with `decimals` digits, in its own type.
Variant Rounded(const TCall& call, int decimals, long double (*round)(long double)) {
  const Variant number = ToNumber(call[0]);
  if (number.Type() == TVarType::Boolean) return number.ConvertTo(TVarType::SmallInt);
  if (number.IsInteger() || decimals > 22) return number;
  if (number.Type() == TVarType::Currency) {
    const long double unit = std::pow(10.0L, std::max(4 - decimals, 0));
    const long double result = round(number.AsCurrency().TenThousandths / unit) * unit;
    if (std::abs(result) >= 0x1p63L) Raise(TError::Overflow);
    return TCurrency{static_cast<int64_t>(result)};
  }
  const double scale = std::pow(10.0, decimals), scaled = number.AsDouble() * scale;
  return std::isinf(scaled) ? number
                            : Variant(static_cast<double>(round(scaled)) / scale + 0.0).ConvertTo(number.Type());
}

/// Unlike `Fix` and `Int`, it keeps a Boolean.
Variant Round(TCall& call) {
  const int32_t decimals = call.LongIn(1, 0, INT32_MAX, 0);
  return call[0].Type() == TVarType::Boolean ? call[0] : Rounded(call, decimals, nearbyintl);
}

/// A Boolean gives an Integer.
Variant Abs(TCall& call) {
  Variant number = ToNumber(call[0]);
  if (number.Type() == TVarType::Boolean) number = number.ConvertTo(TVarType::SmallInt);
  return number.AsDouble() < 0 ? Negate(number) : number;
}

Variant Log(TCall& call) {
  if (call.Double(0) <= 0) Raise(TError::InvalidCall);
  return std::log(call.Double(0));
}

Variant Rgb(TCall& call) {
  const auto part = [&](size_t index) { return std::min(call.LongIn(index, 0), 255) << (8 * index); };
  return part(0) | part(1) | part(2);
}

/// A generator of 24 bits. A negative argument is a seed, and 0 repeats the last number.
Variant Rnd(TCall& call) {
  uint32_t& state = call.Run.RandomState();
  const auto argument = static_cast<float>(call.Has(0) ? ToNumber(call[0], TVarType::Single).AsDouble() : 1);
  if (argument < 0) state = std::bit_cast<uint32_t>(argument) + (std::bit_cast<uint32_t>(argument) >> 24);
  if (argument != 0) state = (state * 0x43FD43FD + 0xC39EC3) & 0xFFFFFF;
  return static_cast<float>(state) / 0x1000000;
}

Variant Randomize(TCall& call) {
  const uint64_t bits = std::bit_cast<uint64_t>(call.Has(0) ? call.Double(0) : Now().Days);
  uint32_t& state = call.Run.RandomState();
  state = (state & 0xFF) | ((bits ^ bits >> 16 ^ bits >> 32 ^ bits >> 48) & 0xFFFF) << 8;
  return {};
}

constexpr TBuiltIn Functions[] = {
    {u"Abs", 1, 1, First, Abs},
    {u"Atn", 1, 1, Raises, [](TCall& call) { return Checked(std::atan(call.Double(0))); }},
    {u"Cos", 1, 1, Raises, [](TCall& call) { return Checked(std::cos(call.Double(0))); }},
    {u"Exp", 1, 1, Raises, [](TCall& call) { return Checked(std::exp(call.Double(0))); }},
    {u"Fix", 1, 1, First, [](TCall& call) { return Rounded(call, 0, truncl); }},
    {u"Int", 1, 1, First, [](TCall& call) { return Rounded(call, 0, floorl); }},
    {u"Log", 1, 1, Raises, Log},
    {u"Randomize", 0, 1, Raises, Randomize, TCallForm::StatementOnly},
    {u"RGB", 3, 3, Raises, Rgb},
    {u"Rnd", 0, 1, Raises, Rnd},
    {u"Round", 1, 2, First, Round},
    {u"Sgn", 1, 1, Raises,
     [](TCall& call) -> Variant { return static_cast<int16_t>((call.Double(0) > 0) - (call.Double(0) < 0)); }},
    {u"Sin", 1, 1, Raises, [](TCall& call) { return Checked(std::sin(call.Double(0))); }},
    {u"Sqr", 1, 1, Raises, [](TCall& call) { return Checked(std::sqrt(call.Double(0))); }},
    {u"Tan", 1, 1, Raises, [](TCall& call) { return Checked(std::tan(call.Double(0))); }},
};

}  // namespace

std::span<const TBuiltIn> NumberFunctions() { return Functions; }

}  // namespace Norvik::VBScript
