/*
 * Decides from the text alone which kind a plain scalar has, and gives numbers back as text. The
 * YAML rules try null, boolean, special float and timestamp before numbers, while the JSON rules
 * know just three words and decimal numbers. Both share `DecimalType`, which eats its own copy of
 * the view from the front and accepts only if nothing is left. What fits no rule is a string, so
 * typing reports no errors.
 */
#include "Libraries/Yaml/Scalars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Libraries/Yaml/Characters.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLValueType;

bool TakeOneOf(StringView& text, StringView characters) {
  if (text.empty() || !IsOneOf(text.front(), characters)) return false;
  text.remove_prefix(1);
  return true;
}

bool TakeDigits(StringView& text) {
  const size_t count = std::ranges::find_if_not(text, IsDigit) - text.begin();
  text.remove_prefix(count);
  return count > 0;
}

/// `vtInteger`, `vtFloat`, or `vtString` for what is no decimal number.
TYAMLValueType DecimalType(StringView text) {
  // The steps follow the grammar of a number: `12` is an integer, `1.5e3` and `1e5` are floats,
  // and `.5` and `1.` are strings because a point needs digits on both sides.
  TakeOneOf(text, u"+-");
  if (!TakeDigits(text)) return vtString;
  if (text.empty()) return vtInteger;
  if (TakeOneOf(text, u".") && !TakeDigits(text)) return vtString;
  if (TakeOneOf(text, u"eE")) {
    TakeOneOf(text, u"+-");
    if (!TakeDigits(text)) return vtString;
  }
  return text.empty() ? vtFloat : vtString;
}

bool IsBooleanWord(StringView text) {
  if (text == u"true" || text == u"True" || text == u"false" || text == u"False" || SameText(text, u"no")) return true;
  // These are all lower case, or start with a capital.
  return std::ranges::any_of(std::initializer_list<StringView>{u"yes", u"on", u"off"}, [&](StringView word) {
    // A differing first letter means a capital, after which the case is free: `Yes` and `YES`
    // pass, `yEs` does not.
    return text == word || (SameText(text, word) && text.front() != word.front());
  });
}

bool HasField(StringView text, size_t start, size_t length, int low, int high) {
  if (start + length > text.size()) return false;
  const StringView digits = text.substr(start, length);
  // With nothing but digits in the field, the conversion below meets no sign or blank. Both bounds
  // are inclusive.
  if (!std::ranges::all_of(digits, IsDigit)) return false;
  const int value = StrToInt(digits);
  return value >= low && value <= high;
}

StringView WithoutZone(StringView text) {
  const size_t size = text.size();
  if (text.ends_with(u'Z')) return text.substr(0, size - 1);
  // The size checks put the supposed sign at index 10 or later, behind the date, so a hyphen of
  // the date is not taken for the sign of a zone.
  if (size > 15 && IsOneOf(text[size - 6], u"+-") && text[size - 3] == u':') return text.substr(0, size - 6);
  if (size > 12 && IsOneOf(text[size - 3], u"+-")) return text.substr(0, size - 3);
  return text;
}

bool IsTimestampPattern(StringView text) {
  // The size is tested first, which makes the direct indexing of the two hyphens valid.
  if (text.size() < 10 || text[4] != u'-' || text[7] != u'-' || !HasField(text, 0, 4, 100, 2400) ||
      !HasField(text, 5, 2, 1, 12) || !HasField(text, 8, 2, 1, 31)) {
    return false;
  }
  if (text.size() == 10) return true;
  if (!IsOneOf(text[10], u"T ")) return false;
  text = WithoutZone(text);
  // The minutes are tested first because that proves at least 16 characters, without which
  // `text[13]` could lie outside a text shortened by its zone.
  if (!HasField(text, 14, 2, 0, 59) || text[13] != u':' || !HasField(text, 11, 2, 0, 23)) return false;
  // Seconds may be absent, as in `2024-01-02T10:30`; otherwise index 16 must hold their colon.
  return text.size() == 16 || (text[16] == u':' && HasField(text, 17, 2, 0, 59));
}

}  // namespace

TYAMLValueType YAMLScalarType(StringView text) {
  text = TrimmedView(text);
  if (text.empty() || text == u"null" || text == u"Null" || text == u"~") return vtNull;
  if (IsBooleanWord(text)) return vtBoolean;
  if (SpecialFloat(text)) return vtFloat;
  if (IsTimestampPattern(text)) return vtTimestamp;
  const int base = NumberBase(text);
  if (base == 10) return DecimalType(text);
  const auto isDigitOfBase = [base](char16_t c) { return DigitValue(c, base).has_value(); };
  // A base other than 10 implies at least three characters, so there is a digit to test. `0x1F` is
  // an integer and `0b12` a string; a signed `-0x1F` counts as base 10 and ends as a string.
  return std::ranges::all_of(text.substr(2), isDigitOfBase) ? vtInteger : vtString;
}

TYAMLValueType JSONScalarType(StringView text) {
  text = TrimmedView(text);
  if (text == u"true" || text == u"false") return vtBoolean;
  return text == u"null" ? vtNull : DecimalType(text);
}

int NumberBase(StringView text) {
  if (text.size() < 3 || text[0] != u'0') return 10;
  return IsOneOf(text[1], u"xX") ? 16 : IsOneOf(text[1], u"oO") ? 8 : IsOneOf(text[1], u"bB") ? 2 : 10;
}

std::optional<double> SpecialFloat(StringView text) {
  using TLimits = std::numeric_limits<double>;
  if (SameText(text, u".nan")) return TLimits::quiet_NaN();
  if (SameText(text, u".inf") || SameText(text, u"+.inf")) return TLimits::infinity();
  if (SameText(text, u"-.inf")) return -TLimits::infinity();
  return std::nullopt;
}

String WithoutDigitSeparators(String text) {
  const size_t last = text.rfind(u'_');
  // A separator after a point or exponent leaves the text alone: `1_000.5` becomes `1000.5`, but
  // `1.000_5` stays. `a_b` stays as well, since `ab` is no number.
  if (last == String::npos || text.front() == u'_' || text.find_first_of(u".eE") < last) return text;
  String digits = text;
  std::erase(digits, u'_');
  return DecimalType(digits) == vtString ? text : digits;
}

bool HasInvalidCharacters(StringView text) {
  const size_t symbols = std::ranges::count_if(text, [](char16_t c) { return IsOneOf(c, u"#$%&()*<>\\^|"); });
  // The share is a whole percentage and must exceed 40: `ab$$c` has exactly 40 and passes, `a$$`
  // has 66 and is refused. Texts of one or two characters are not measured.
  return text.starts_with(u'@') || (text.size() > 2 && symbols * 100 / text.size() > 40);
}

String NumberText(const TYAMLValue& value) {
  if (value.IsFloat()) return FloatText(value.AsFloat());
  StringView text = TrimmedView(value.GetRawValue());
  // Other bases and numbers within 64 bits are normalised through the value, so `0x1F` gives `31`.
  if (DecimalType(text) != vtInteger || TryStrToInt64(text)) return IntToStr(value.AsInteger());

  // Too large for 64 bits: it keeps its own digits.
  const StringView sign = text.starts_with(u'-') ? u"-" : u"";
  // Drops a plus sign and leading zeros. A digit other than 0 must exist, or the number would have
  // fitted above.
  return sign + text.substr(text.find_first_not_of(u"+-0"));
}

String FloatText(double value) {
  if (std::isfinite(value)) return FloatToStr(value);
  // These are spellings that `SpecialFloat` reads back.
  return std::isnan(value) ? u".nan" : value < 0 ? u"-.inf" : u".inf";
}

}  // namespace Norvik::Yaml
