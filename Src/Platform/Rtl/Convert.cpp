/*
 * Converts numbers and Booleans to text and back, without consulting the system locale. Readers
 * strip sign and prefix themselves, then hand the rest to `ReadWhole`, which accepts a text only
 * if it is used up to its end. Each `StrTo...` wraps its `TryStrTo...` in `OrRaise`.
 * Floating-point output goes through `TDecimal`, which splits a finite value into digits and a
 * decimal point position, so NaN and infinities must be handled before one is built.
 */
#include "Platform/Rtl/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

constexpr int MaxDigits = 17;

template <class Number>
String DigitsOf(Number value, int base) {
  // The longest results, "-9223372036854775808" and 18446744073709551615, take 20 characters.
  // `std::to_chars` writes no terminator, so the returned pointer marks the end.
  char buffer[24];
  return String(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
}

String PadWithZeros(String digits, int length) {
  if (std::ssize(digits) < length) digits.insert(0, length - digits.size(), u'0');
  return digits;
}

// `style` is the base for an integer and the `std::chars_format` for a floating-point number.
// `std::from_chars` stops quietly at the first character it cannot use, so "12x" is refused by
// comparing `end`; a value out of range is refused through `error`.
template <class Number, class Style>
std::optional<Number> ReadWhole(StringView text, Style style) {
  const TBytes bytes = ToUtf8(text);
  Number value{};
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value, style);
  if (error != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
  return value;
}

bool TakePrefix(StringView& text, StringView prefix) {
  if (!StartsWithText(text, prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

/// Removes a sign, and tells whether it was a minus.
bool TakeMinus(StringView& text) {
  if (!text.starts_with(u'+') && !text.starts_with(u'-')) return false;
  const bool minus = text.front() == u'-';
  text.remove_prefix(1);
  return minus;
}

bool IsDigitIn(char16_t c, int base) {
  return IsDigit(c) || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
}

// The digits are read as an unsigned magnitude and the sign is applied last, which lets the lowest
// value through. Trailing blanks, or a blank between sign and digits, make the text invalid.
template <class Integer>
std::optional<Integer> ReadInteger(StringView text) {
  using Unsigned = std::make_unsigned_t<Integer>;
  while (text.starts_with(u' ')) text.remove_prefix(1);
  const bool negative = TakeMinus(text);
  const bool hexadecimal = TakePrefix(text, u"$") || TakePrefix(text, u"0x");
  const int base = hexadecimal ? 16 : 10;
  // Most texts that are tried are words, which the first character tells before anything is copied.
  if (text.empty() || !IsDigitIn(text.front(), base)) return std::nullopt;
  // The unsigned type holds 2147483648, which "-2147483648" needs before negation, and all 32 bits
  // of "$FFFFFFFF".
  const std::optional<Unsigned> magnitude = ReadWhole<Unsigned>(text, base);
  if (!magnitude) return std::nullopt;
  // Hexadecimal digits give the bit pattern, so "$FFFFFFFF" is -1.
  if (!hexadecimal && *magnitude > Unsigned{std::numeric_limits<Integer>::max()} + negative) return std::nullopt;
  // Subtracting from 0 in unsigned arithmetic wraps instead of overflowing, so a magnitude of
  // 2147483648 becomes the lowest `int32_t`.
  return static_cast<Integer>(negative ? 0 - *magnitude : *magnitude);
}

template <class Value>
Value OrRaise(std::optional<Value> value, StringView text, StringView kind) {
  if (!value) throw EConvertError(u"'" + text + u"' is not a valid " + kind + u" value");
  return *value;
}

/// A finite number as 0.`Digits` times ten to the power of `Point`. Zero has no digits.
struct TDecimal {
  // 1500 is first written as "1.5e+03", which gives `Digits` "15" and `Point` 4. Zero, also
  // negative zero, leaves with `Digits` empty, `Negative` false and `Point` 1, so it prints as
  // "0".
  TDecimal(double value, int significantDigits) : Negative(value < 0) {
    if (value == 0) return;
    char buffer[32];
    char* end = std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific,
                              std::clamp(significantDigits, 1, MaxDigits) - 1)
                    .ptr;
    char* exponent = std::find(buffer, end, 'e');
    Digits.assign(buffer, exponent);
    std::erase(Digits, u'.');
    // Trailing zeros go, so that the length of `Digits` is the number of digits worth printing.
    Digits.erase(Digits.find_last_not_of(u'0') + 1);
    // `std::from_chars` does not accept a plus sign, so it is skipped, while a minus is left for
    // it to read.
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, Point);
    // Scientific form has one digit before the point and this form has none, hence one more.
    ++Point;
  }

  // Rounds the decimal digits half up in magnitude. 1.25 to one decimal keeps two digits of "125",
  // sees the 5 and gives "13", thus 1.3.
  void RoundToDecimals(int decimals) {
    // The number of leading digits that stay. At 0 the first digit alone decides, so 0.5 to no
    // decimals becomes 1; below 0 the value is under half a unit and becomes zero.
    const int kept = Point + decimals;
    if (kept >= std::ssize(Digits)) return;
    const bool up = kept >= 0 && Digits[kept] >= u'5';
    Digits.resize(std::max(kept, 0));
    if (!up) return;
    while (Digits.ends_with(u'9')) Digits.pop_back();
    // Nines that were popped read back as zeros in `Text`. If nothing is left, the carry makes a
    // new leading digit: 9.96 to one decimal goes from "99" to "1" with `Point` 2, thus 10.0.
    if (Digits.empty()) {
      Digits = u"1";
      ++Point;
    } else {
      ++Digits.back();
    }
  }

  /// The digits with the point after the first `point` of them.
  String Text(int point, int decimals) const {
    // Positions outside `Digits` read as zero, which fills in both the zeros after the point of
    // 0.05 and those at the end of 1500.
    const auto digitAt = [&](int i) { return i >= 0 && i < std::ssize(Digits) ? Digits[i] : u'0'; };
    // A value rounded down to nothing loses its sign, so -0.001 to two decimals is "0.00".
    String text = Negative && !Digits.empty() ? u"-" : u"";
    // With `point` at 0 or below, the loop runs once and writes the single "0" before the decimal
    // point.
    for (int i = std::min(point - 1, 0); i < point; ++i) text += point > 0 ? digitAt(i) : u'0';
    if (decimals > 0) text += u'.';
    for (int i = 0; i < decimals; ++i) text += digitAt(point + i);
    return text;
  }

  bool Negative;
  String Digits;
  int Point{1};
};

// NaN is tested first because it compares false with 0 and would come out as "INF".
String NonFiniteText(double value) { return std::isnan(value) ? u"NAN" : value < 0 ? u"-INF" : u"INF"; }

}  // namespace

String IntToStr(int64_t value) { return DigitsOf(value, 10); }
String UIntToStr(uint64_t value) { return DigitsOf(value, 10); }
// A negative `int32_t` passed here is sign-extended to 64 bits, so -1 gives sixteen "F" whatever
// `digits` is.
String IntToHex(uint64_t value, int digits) { return PadWithZeros(UpperCase(DigitsOf(value, 16)), digits); }

std::optional<int32_t> TryStrToInt(StringView text) { return ReadInteger<int32_t>(text); }
std::optional<int64_t> TryStrToInt64(StringView text) { return ReadInteger<int64_t>(text); }
int32_t StrToInt(StringView text) { return OrRaise(TryStrToInt(text), text, u"integer"); }
int64_t StrToInt64(StringView text) { return OrRaise(TryStrToInt64(text), text, u"integer"); }

String FloatToStr(double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const TDecimal number(value, digits);
  const int length = static_cast<int>(number.Digits.size());
  // With 15 digits, 1E15 has `Point` 16 and takes the exponent form, as does 0.00001 with `Point`
  // -4; 0.0001 with -3 is still written out.
  if (number.Point > std::max(digits, 1) || number.Point < -3) {
    return number.Text(1, length - 1) + u"E" + IntToStr(number.Point - 1);
  }
  return number.Text(number.Point, length - number.Point);
}

String FloatToFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // 15 digits hide the binary error: 1.005 is stored slightly below that, yet rounds to "1.01".
  // From 1e15 on, the whole part has 16 digits or more, so 15 would lose some of them.
  TDecimal number(value, std::abs(value) < 1e15 ? 15 : MaxDigits);
  number.RoundToDecimals(decimals);
  return number.Text(number.Point, decimals);
}

String FloatToExponent(double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const TDecimal number(value, digits);
  const int exponent = number.Point - 1;
  return number.Text(1, digits - 1) + (exponent < 0 ? u"E-" : u"E+") + PadWithZeros(IntToStr(std::abs(exponent)), 3);
}

String GroupThousands(StringView number) {
  String result(number);
  const auto first = std::ranges::find_if(number, IsDigit);
  const auto end = std::find_if_not(first, number.end(), IsDigit);
  // Works from the right, so offsets taken from `number` still fit `result` for the commas yet to
  // come: "1234567" gets one at 4, then at 1. Just the first run of digits is grouped, which
  // leaves sign, decimals and exponent alone.
  for (auto group = end; group - first > 3;) {
    group -= 3;
    result.insert(group - number.begin(), 1, u',');
  }
  return result;
}

std::optional<double> TryStrToFloat(StringView text) {
  text = TrimmedView(text);
  const bool negative = TakeMinus(text);
  // Without this test `std::from_chars` would read "inf" and "nan", and a second minus after the
  // sign already taken.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == u'.')) return std::nullopt;
  const std::optional<double> value = ReadWhole<double>(text, std::chars_format::general);
  return value && negative ? -*value : value;
}

double StrToFloat(StringView text) { return OrRaise(TryStrToFloat(text), text, u"floating point"); }

String BoolToStr(bool value) { return value ? u"True" : u"False"; }

std::optional<bool> TryBooleanWord(StringView text) {
  if (SameText(text, u"true")) return true;
  if (SameText(text, u"false")) return false;
  return std::nullopt;
}

std::optional<bool> TryStrToBool(StringView text) {
  if (const std::optional<bool> word = TryBooleanWord(text)) return word;
  if (const std::optional<double> number = TryStrToFloat(text)) return *number != 0;
  return std::nullopt;
}

bool StrToBool(StringView text) { return OrRaise(TryStrToBool(text), text, u"boolean"); }

}  // namespace Norvik
