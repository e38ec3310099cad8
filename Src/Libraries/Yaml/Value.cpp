/*
 * Holds a scalar as its kind and its raw text, and converts the text anew each time it is read as
 * a number, boolean or date. A tag can change the kind once, during construction, after its check
 * has accepted the text. The typed readers demand the exact kind and raise an exception otherwise,
 * with no conversion between kinds. Collections pass through the same base, where the kind decides
 * which downcast is allowed.
 */
#include "Libraries/Yaml/Value.h"

#include <algorithm>
#include <charconv>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Collections.h"
#include "Libraries/Yaml/DateUtils.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLValueType;

// `AsBoolean` relies on this list alone, so a boolean with other text reads as false.
bool IsTrueWord(StringView text) { return SameText(text, u"true") || SameText(text, u"yes") || SameText(text, u"on"); }

bool IsBooleanWord(StringView text) {
  return IsTrueWord(text) || SameText(text, u"false") || SameText(text, u"no") || SameText(text, u"off");
}

bool IsTimestampText(StringView text) {
  // The date parser reports bad text by an exception, which is turned into an answer here so that
  // the tag can give its own message.
  try {
    TYAMLDateUtils::ISO8601StrToUTCDateTime(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// One row of the tag table. A null `Accepts` takes any text, and `Refusal` is then not used;
// otherwise `Refusal` is a format that receives the raw text.
struct TCoreTag {
  StringView Name;
  TYAMLValueType Type;
  bool (*Accepts)(StringView text) = nullptr;
  StringView Refusal;
};

constexpr TCoreTag CoreTags[] = {
    {u"!!str", vtString},
    {u"!!int", vtInteger, [](StringView text) { return TryStrToInt(text).has_value(); },
     u"Invalid integer value \"%s\" for !!int tag"},
    {u"!!float", vtFloat, [](StringView text) { return TryStrToFloat(text).has_value(); },
     u"Invalid float value \"%s\" for !!float tag"},
    {u"!!bool", vtBoolean, IsBooleanWord, u"Invalid boolean value \"%s\" for !!bool tag"},
    {u"!!timestamp", vtTimestamp, IsTimestampText, u"Invalid timestamp value \"%s\" for !!timestamp tag"},
    {u"!!null", vtNull},
};

}  // namespace

TYAMLScalar::TYAMLScalar(bool value) : TYAMLScalar(vtBoolean, value ? u"true" : u"false") {}
TYAMLScalar::TYAMLScalar(int64_t value) : TYAMLScalar(vtInteger, IntToStr(value)) {}
TYAMLScalar::TYAMLScalar(uint64_t value) : TYAMLScalar(vtInteger, UIntToStr(value)) {}
TYAMLScalar::TYAMLScalar(double value) : TYAMLScalar(vtFloat, FloatText(value)) {}
TYAMLScalar::TYAMLScalar(TCurrency value) : TYAMLScalar(vtFloat, Variant(value).AsString()) {}
TYAMLScalar::TYAMLScalar(TDateTime local) : TYAMLScalar(vtTimestamp, TYAMLDateUtils::LocalDateToISO8601Str(local)) {}
TYAMLScalar::TYAMLScalar(TUtcDateTime utc) : TYAMLScalar(vtTimestamp, TYAMLDateUtils::UTCDateToISO8601Str(utc.Value)) {}

TYAMLValue::TYAMLValue(TYAMLValue* parent, TYAMLScalar scalar, TYAMLTag tag)
    : FValueType(scalar.Type), FRawValue(std::move(scalar.RawValue)), FTag(std::move(tag)), FParent(parent) {
  Assert(!IsCollection(), u"A scalar cannot have the kind of a collection");
  // The order matters for a scalar that arrives as null with the text `null` and the tag `!!str`:
  // it becomes a string first and keeps its text. Under `!!null`, whatever text there was is
  // dropped.
  if (FTag.Info()) ApplyTagConversion();
  if (IsNull()) FRawValue.clear();
}

void TYAMLValue::ApplyTagConversion() {
  for (const TCoreTag& tag : CoreTags) {
    // A tag outside the table leaves the kind as it was given.
    if (!IsTaggedAs(tag.Name)) continue;
    if (tag.Accepts && !tag.Accepts(FRawValue)) throw Exception(Format(tag.Refusal, FRawValue));
    FValueType = tag.Type;
    return;
  }
}

// Climbs the parents until there is none, so a value without a parent is its own root.
Ref<TYAMLValue> TYAMLValue::FindRoot() {
  Ref<TYAMLValue> root(this);
  while (Ref<TYAMLValue> parent = root->GetParent()) root = parent;
  return root;
}

bool TYAMLValue::IsTaggedAs(StringView name) const {
  const TYAMLTagInfo* info = FTag.Info();
  // Either form of the tag may match. The core names in the table match through the original text,
  // because the resolved text of a standard tag has the schema prefix in place of `!!`. An empty
  // name asks whether there is no tag.
  return info ? SameText(name, info->ResolvedTag) || SameText(name, info->OriginalText) : name.empty();
}

// The kinds must be equal, so reading an integer through `AsFloat` raises as well.
void TYAMLValue::Require(TYAMLValueType type, StringView message) const {
  if (FValueType != type) throw Exception(message);
}

bool TYAMLValue::AsBoolean() const {
  Require(vtBoolean, u"Value is not a boolean");
  return IsTrueWord(FRawValue);
}

int64_t TYAMLValue::AsInteger() const {
  Require(vtInteger, u"Value is not an integer");
  const StringView text = TrimmedView(FRawValue);
  if (text.empty()) return 0;

  const int base = NumberBase(text);
  if (base == 16) return StrToInt(text);
  uint64_t bits = 0;
  if (base == 10) {
    const TBytes digits = ToUtf8(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
    // Reading as unsigned covers values up to 2^64 - 1, which come back with the same bits:
    // 18446744073709551615 gives -1. A signed text such as `-5` is refused by the unsigned
    // `from_chars` and goes to `StrToInt64`, as does a number that is too large.
    return error == std::errc() && end == digits.data() + digits.size() ? static_cast<int64_t>(bits) : StrToInt64(text);
  }
  // Skips the two characters of the base prefix and gathers digits from the left: `0b101` goes
  // through 1 and 2 to 5.
  for (const char16_t c : text.substr(2)) {
    const std::optional<int> digit = DigitValue(c, base);
    if (!digit) {
      throw Exception(Format(
          base == 8 ? u"Invalid octal digit \"%s\" in value \"%s\"" : u"Invalid binary digit \"%s\" in value \"%s\"", c,
          FRawValue));
    }
    bits = bits * base + *digit;
  }
  return static_cast<int64_t>(bits);
}

double TYAMLValue::AsFloat() const {
  Require(vtFloat, u"Value is not a float");
  const std::optional<double> special = SpecialFloat(TrimmedView(FRawValue));
  return special ? *special : StrToFloat(FRawValue);
}

TCurrency TYAMLValue::AsCurrency() const {
  // Called first for its checks: a wrong kind or malformed text raises before any digits are taken
  // apart.
  const double value = AsFloat();
  // Infinity and NaN have no amount, so they give a default currency.
  if (SpecialFloat(TrimmedView(FRawValue))) return {};

  // A double has fewer digits than a currency, so a text with at most four decimals is read as a whole number.
  const StringView text = TrimmedView(FRawValue);
  // Without a point this is the size of the text, and the clamp on the next line then yields empty
  // decimals where `substr` would throw.
  const size_t point = std::min(text.find(u'.'), text.size());
  const StringView decimals = text.substr(std::min(point + 1, text.size()));
  if (decimals.size() <= 4) {
    // Pads to four decimals and drops the point: `12.5` becomes 125000, the amount in
    // ten-thousandths. A text with an exponent or too many digits does not convert and falls
    // through to the double.
    if (const auto exact = TryStrToInt64(text.substr(0, point) + decimals + String(4 - decimals.size(), u'0')))
      return {*exact};
  }
  return Variant(value).AsCurrency();
}

TDateTime TYAMLValue::AsLocalDateTime() const {
  Require(vtTimestamp, u"Value is not a timestamp");
  return TYAMLDateUtils::ISO8601StrToLocalDateTime(FRawValue);
}

TDateTime TYAMLValue::AsUTCDateTime() const {
  Require(vtTimestamp, u"Value is not a timestamp");
  return TYAMLDateUtils::ISO8601StrToUTCDateTime(FRawValue);
}

TYAMLSequence& TYAMLValue::AsSequence() {
  // The downcast rests on the kind alone, which is why the scalar constructor refuses the kinds of
  // collections.
  Require(vtSequence, u"Value is not a sequence");
  return static_cast<TYAMLSequence&>(*this);
}

TYAMLMapping& TYAMLValue::AsMapping() {
  Require(vtMapping, u"Value is not a mapping : ");
  return static_cast<TYAMLMapping&>(*this);
}

TYAMLSet& TYAMLValue::AsSet() {
  Require(vtSet, u"Value is not a set");
  return static_cast<TYAMLSet&>(*this);
}

TYAMLCollection& TYAMLValue::AsCollection() {
  if (!IsCollection()) throw Exception(u"Value is not a collection");
  return static_cast<TYAMLCollection&>(*this);
}

String TYAMLValue::ToString() const {
  const String tag = GetTag().empty() ? String() : GetTag() + u" ";
  switch (FValueType) {
    // The word is written out because the raw text of a null is empty.
    case vtNull: return tag + u"null";
    case vtSequence: return tag + u"[Sequence]";
    case vtMapping: return tag + u"[Mapping]";
    case vtSet: return tag + u"[Set]";
    case vtAlias: return tag + u"*" + FRawValue;
    default: return tag + FRawValue;
  }
}

// A value that holds no nodes raises here and does not answer with null, so a caller should check
// the kind first.
Ref<TYAMLValue> TYAMLValue::GetNodes(int) { throw Exception(u"Cannot access Nodes on non-sequence type"); }

Ref<TYAMLValue> TYAMLValue::GetValue(StringView) { throw Exception(u"Cannot access Values on non-mapping type"); }

bool TYAMLValue::TryGetValue(StringView, Ref<TYAMLValue>& value) {
  // Cleared before the exception, so the caller is not left with an older match.
  value = nullptr;
  throw Exception(u"Cannot access values on non-mapping type");
}

}  // namespace Norvik::Yaml
