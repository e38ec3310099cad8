#include "Platform/VBScript/Values.h"

#include <algorithm>
#include <cmath>

#include "Platform/Os/Stack.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/VBScript/DateText.h"
#include "Platform/VBScript/Lexer.h"
#include "Platform/VBScript/Objects.h"

namespace Norvik::VBScript {
namespace {

using enum TVarType;

/// Two non-characters, which no real text holds.
constexpr StringView OddByteMark = u"\xFFFF\xFDD0";
constexpr size_t OddByteLength = OddByteMark.size() + 1;
constexpr int MaxDefaultMembers = 100;

/// The exponent has a sign and two digits: "1E+15", "1E-05".
String FloatText(double value, int digits) {
  String text = FloatToStr(value, digits);
  const size_t e = text.find(u'E');
  if (e == String::npos) return text;
  if (text[e + 1] != u'-') text.insert(e + 1, u"+");
  if (text.size() == e + 3) text.insert(e + 2, u"0");
  return text;
}

/// Applies `convert` to a value or, if it is an array, to all that it holds.
Variant MapValues(Variant value, Variant (*convert)(Variant)) {
  if (!value.IsArray()) return convert(std::move(value));
  if (Os::TStackLimit().IsReached()) Raise(TError::OutOfStackSpace);
  for (Variant& item : value.MutableArray().Items) item = MapValues(std::move(item), convert);
  return value;
}

size_t ArraySize(std::span<const int32_t> upperBounds) {
  size_t size = upperBounds.empty() ? 0 : 1;
  for (const int64_t bound : upperBounds) {
    if (bound < -1) Raise(TError::SubscriptOutOfRange);
    size *= bound + 1;
    if (size > MaxArraySize || static_cast<size_t>(bound + 1) > MaxArraySize) Raise(TError::OutOfMemory);
  }
  return size;
}

}  // namespace

Variant Plain(Variant value) {
  if (value.Type() == Reference) value = Variant(value.Target());
  for (int steps = 0; value.IsObject(); ++steps) {
    if (!value.AsObject()) Raise(TError::ObjectNotSet);
    if (steps == MaxDefaultMembers) Raise(TError::OutOfStackSpace);
    value = GetMember(value, {}, {});
  }
  return value;
}

Variant ToNumber(const Variant& value) {
  switch (value.Type()) {
    case Empty: return int16_t{0};
    case Null: Raise(TError::InvalidUseOfNull);
    case Object:
    case Reference: return ToNumber(Plain(value));
    case Text:
      if (const std::optional<double> number = TryTextToNumber(value.Text())) return *number;
      [[fallthrough]];
    case Array:
    case Error: Raise(TError::TypeMismatch);
    default: return value;
  }
}

Variant ToNumber(const Variant& value, TVarType type) {
  const Variant number = ToNumber(value);
  if (type == Byte && number.Type() == Boolean) return static_cast<uint8_t>(number.AsInteger());
  return number.ConvertTo(type);
}

std::optional<double> TryTextToNumber(StringView text) {
  text = TrimmedView(text);
  if (text.starts_with(u'&')) {
    const std::optional<Variant> number = ReadRadixNumber(text);
    return number && text.empty() ? std::optional(number->AsDouble()) : std::nullopt;
  }
  String digits(text);
  if (const size_t sign = digits.starts_with(u'-'); digits[sign] == u'$') digits.erase(sign, 1);
  if (!digits.starts_with(u',')) std::erase(digits, u',');
  return TryStrToFloat(digits);
}

std::optional<bool> BooleanWord(const Variant& value) {
  if (!value.IsText()) return std::nullopt;
  StringView text = value.Text();
  if (text.size() > 2 && text.starts_with(u'#') && text.ends_with(u'#')) text = text.substr(1, text.size() - 2);
  return TryBooleanWord(text);
}

bool ToBoolean(const Variant& value) {
  if (value.Type() == Boolean) return value.AsBoolean();
  const Variant plain = Plain(value);
  if (const std::optional<bool> word = BooleanWord(plain)) return *word;
  return ToDouble(plain) != 0;
}

TDateTime ToDate(const Variant& value) {
  const Variant plain = Plain(value);
  if (const std::optional<TDateTime> date = TryTextToDate(plain.Text())) return *date;
  return CheckedDate(ToDouble(plain));
}

TDateTime CheckedDate(double days) {
  if (!(days > -657'435 && days < 2'958'466)) Raise(TError::Overflow);
  return {days};
}

String ToWholeText(const Variant& value) {
  switch (value.Type()) {
    case Null: Raise(TError::InvalidUseOfNull);
    case Array:
    case Error: Raise(TError::TypeMismatch);
    case Object:
    case Reference: return ToWholeText(Plain(value));
    case Single: return FloatText(value.AsDouble(), 7);
    case Double: return FloatText(value.AsDouble(), 15);
    default: return value.AsString();
  }
}

String ToText(const Variant& value) {
  String text = ToWholeText(value);
  if (HasOddByte(text)) text.resize(text.size() - OddByteLength);
  return text;
}

bool HasOddByte(StringView text) { return !text.empty() && text.substr(0, text.size() - 1).ends_with(OddByteMark); }

TBytes TextToBytes(StringView text) {
  const bool isOdd = HasOddByte(text);
  TBytes bytes;
  for (const char16_t c : text.substr(0, text.size() - (isOdd ? OddByteLength : 0))) {
    bytes += {static_cast<char>(c), static_cast<char>(c >> 8)};
  }
  if (isOdd) bytes += static_cast<char>(text.back());
  return bytes;
}

String BytesToText(TBytesView bytes) {
  const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  String text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(byteAt(i) | byteAt(i + 1) << 8);
  if (bytes.size() % 2 != 0) text.append(OddByteMark) += byteAt(bytes.size() - 1);
  return text;
}

void AppendText(String& text, StringView more) {
  CheckedTextLength(text.size() + more.size());
  if (!HasOddByte(text)) {
    text += more;
    return;
  }
  const size_t tail = text.size() - OddByteLength;
  text.replace(tail, OddByteLength, BytesToText(TextToBytes(StringView(text).substr(tail)) + TextToBytes(more)));
}

size_t CheckedTextLength(size_t length) {
  if (length > MaxTextLength) Raise(TError::OutOfStringSpace);
  return length;
}

TVarArray MakeArray(std::span<const int32_t> upperBounds) {
  TVarArray array;
  array.Items.resize(ArraySize(upperBounds));
  for (const int32_t bound : upperBounds) array.Lengths.push_back(bound + 1);
  return array;
}

void ResizeArray(TVarArray& array, std::span<const int32_t> upperBounds) {
  const size_t size = ArraySize(upperBounds);
  const auto isKept = [](int length, int32_t bound) { return length == bound + 1; };
  if (!std::equal(array.Lengths.begin(), array.Lengths.end() - 1, upperBounds.begin(), upperBounds.end() - 1, isKept)) {
    Raise(TError::SubscriptOutOfRange);
  }
  array.Items.resize(size);
  array.Lengths.back() = upperBounds.back() + 1;
}

size_t ElementPosition(const TVarArray& array, std::span<const Variant> indexes) {
  if (indexes.empty() || indexes.size() != array.Lengths.size()) Raise(TError::SubscriptOutOfRange);
  size_t position = 0;
  for (size_t dimension = indexes.size(); dimension-- > 0;) {
    const int32_t index = ToLong(indexes[dimension]);
    if (index < 0 || index >= array.Lengths[dimension]) Raise(TError::SubscriptOutOfRange);
    position = position * array.Lengths[dimension] + index;
  }
  return position;
}

String TypeName(const Variant& value) {
  constexpr std::pair<TVarType, StringView> names[] = {
      {Empty, u"Empty"},     {Null, u"Null"},         {SmallInt, u"Integer"}, {Integer, u"Long"}, {Single, u"Single"},
      {Double, u"Double"},   {Currency, u"Currency"}, {Date, u"Date"},        {Text, u"String"},  {Error, u"Error"},
      {Boolean, u"Boolean"}, {Byte, u"Byte"},         {Array, u"Variant()"}};
  for (const auto& [type, name] : names) {
    if (type == value.Type()) return String(name);
  }
  if (!value.IsObject()) return u"Unknown";
  const Ref<IInterface> object = value.AsObject();
  if (const auto own = object.As<TScriptObject>()) return String(own->TypeName());
  return object ? u"Object" : u"Nothing";
}

Variant ToHost(Variant value) {
  return MapValues(std::move(value), [](Variant each) { return HasOddByte(each.Text()) ? ToText(each) : each; });
}

Variant FromHost(Variant value) {
  return MapValues(value.Target(), [](Variant each) -> Variant {
    const TVarType type = each.Type();
    if (type != ShortInt && type != Word && type != Cardinal && type != Int64) return each;
    return each.ConvertTo(std::in_range<int32_t>(each.AsInt64()) ? Integer : Double);
  });
}

}  // namespace Norvik::VBScript
