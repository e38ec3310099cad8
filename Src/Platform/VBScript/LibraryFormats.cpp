#include <cmath>

#include "Platform/Rtl/Convert.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

constexpr int32_t Locale = 1033;

/// The format functions take no Null, in any argument. A Null choice is looked at first.
void RefuseNull(const TCall& call) {
  call.RefuseNullFrom(1);
  if (call[0].IsNull()) Raise(TError::TypeMismatch);
}

/// The arguments after the value are the decimals and three tristates: a leading zero, parentheses for a negative
/// number, and groups of thousands.
Variant Formatted(const TCall& call, StringView before, StringView after, double scale = 1) {
  RefuseNull(call);
  const double value = call.Double(0) * scale;
  const auto tristate = [&](size_t index, bool usual) {
    const int32_t choice = call.LongIn(index, -2, 0, -2);
    return choice == -2 ? usual : choice != 0;
  };
  if (!std::isfinite(value)) Raise(TError::Overflow);
  const int32_t decimals = call.LongIn(1, -1, 255, -1);
  String text = FloatToFixed(std::abs(value), decimals < 0 ? 2 : decimals);
  const bool isNegative = value < 0 && text.find_first_not_of(u"0.") != String::npos;
  if (tristate(4, true)) text = GroupThousands(text);
  if (!tristate(2, true) && text.starts_with(u"0.")) text.erase(0, 1);
  text = before + text + after;
  if (!isNegative) return text;
  return tristate(3, false) ? u"(" + text + u")" : u"-" + text;
}

Variant FormatDate(TCall& call) {
  RefuseNull(call);
  constexpr StringView patterns[] = {u"dddddd", u"ddddd", u"tt", u"hh:nn"};
  const int32_t format = call.LongIn(1, 0, 4, 0);
  return format == 0 ? ToText(call.Date(0)) : FormatDateTime(patterns[format - 1], call.Date(0));
}

Variant SetLocale(TCall& call) {
  const bool isOurs = !call.Has(0) || SameText(call.Text(0), u"en-us") || TryTextToNumber(call.Text(0)) == 0 ||
                      TryTextToNumber(call.Text(0)) == Locale;
  if (!isOurs) Raise(TError::UnsupportedLocale);
  return Locale;
}

constexpr TBuiltIn Functions[] = {
    {u"FormatCurrency", 1, 5, Raises, [](TCall& call) { return Formatted(call, u"$", {}); }},
    {u"FormatDateTime", 1, 2, Raises, FormatDate},
    {u"FormatNumber", 1, 5, Raises, [](TCall& call) { return Formatted(call, {}, {}); }},
    {u"FormatPercent", 1, 5, Raises, [](TCall& call) { return Formatted(call, {}, u"%", 100); }},
    {u"GetLocale", 0, 0, Raises, [](TCall&) -> Variant { return Locale; }},
    {u"SetLocale", 0, 1, Raises, SetLocale},
};

}  // namespace

std::span<const TBuiltIn> FormatFunctions() { return Functions; }

}  // namespace Norvik::VBScript
