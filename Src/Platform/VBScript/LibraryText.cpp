#include <algorithm>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

/// The two units in which a text can be measured and cut.
struct TCharacters {
  static StringView Read(TCall& call, size_t index) { return call.Text(index); }
  static Variant Make(StringView text) { return text; }
  static size_t Find(StringView text, StringView part, size_t from, bool ignoresCase) {
    return FindPart(text, part, from, ignoresCase);
  }
};

struct TByteUnits {
  static TBytes Read(TCall& call, size_t index) { return TextToBytes(ToWholeText(call[index])); }
  static Variant Make(TBytesView bytes) { return BytesToText(bytes); }
  static size_t Find(TBytesView text, TBytesView part, size_t from, bool /*ignoresCase*/) {
    return text.find(part, from);
  }
};

Variant Position(size_t index) { return index == String::npos ? 0 : static_cast<int32_t>(index + 1); }

template <class Units>
Variant Len(TCall& call) {
  return static_cast<int32_t>(Units::Read(call, 0).size());
}

// The lengths and positions are checked before a Null text gives Null.

template <class Units>
Variant Left(TCall& call) {
  const int32_t length = call.LongIn(1, 0);
  return call[0].IsNull() ? Variant::Null() : Units::Make(Units::Read(call, 0).substr(0, length));
}

template <class Units>
Variant Right(TCall& call) {
  const int32_t length = call.LongIn(1, 0);
  if (call[0].IsNull()) return Variant::Null();
  const auto text = Units::Read(call, 0);
  return Units::Make(text.substr(text.size() - std::min<size_t>(length, text.size())));
}

template <class Units>
Variant Mid(TCall& call) {
  call.RefuseNullFrom(2);
  const int32_t start = call.LongIn(1, 1), length = call.LongIn(2, 0, INT32_MAX, INT32_MAX);
  if (call[0].IsNull()) return Variant::Null();
  const auto text = Units::Read(call, 0);
  return Units::Make(text.substr(std::min<size_t>(start - 1, text.size()), length));
}

template <class Units>
Variant InStr(TCall& call) {
  const size_t first = call.Count() > 2;
  const size_t start = first ? call.LongIn(0, 1, INT32_MAX, 1) - 1 : 0;
  const bool ignoresCase = call.IgnoresCase(3);
  if (call[first].IsNull() || call[first + 1].IsNull()) return Variant::Null();
  const auto text = Units::Read(call, first), part = Units::Read(call, first + 1);
  return start >= text.size() ? 0 : Position(Units::Find(text, part, start, ignoresCase));
}

/// Unlike `InStr`, it answers no Null for a Null text to look for, nor for a Null text to look in from a start.
Variant InStrRev(TCall& call) {
  call.RefuseNullFrom(1);
  const int32_t start = call.LongIn(2, -1, INT32_MAX, -1);
  if (start == 0) Raise(TError::InvalidCall);
  const bool ignoresCase = call.IgnoresCase(3);
  if (call[0].IsNull()) {
    if (call.Has(2)) Raise(TError::InvalidUseOfNull);
    return Variant::Null();
  }
  const StringView whole = call.Text(0), part = call.Text(1);
  if (start > std::ssize(whole)) return 0;
  const StringView text = whole.substr(0, start < 0 ? whole.size() : start);
  if (part.empty()) return static_cast<int32_t>(text.size());
  return Position(ignoresCase ? AnsiUpperCase(text).rfind(AnsiUpperCase(part)) : text.rfind(part));
}

Variant Replace(TCall& call) {
  const StringView text = call.Text(0), part = call.Text(1), replacement = call.Text(2);
  size_t done = std::min<size_t>(call.LongIn(3, 1, INT32_MAX, 1) - 1, text.size());
  const bool ignoresCase = call.IgnoresCase(5);
  String result;
  for (int32_t left = call.LongIn(4, -1, INT32_MAX, -1); left != 0 && !part.empty(); --left) {
    const size_t found = FindPart(text, part, done, ignoresCase);
    if (found == String::npos) break;
    AppendText(result, text.substr(done, found - done));
    AppendText(result, replacement);
    done = found + part.size();
  }
  AppendText(result, text.substr(done));
  return result;
}

template <bool Start, bool End>
Variant TrimBlanks(TCall& call) {
  StringView text = call.Text(0);
  if (Start) text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
  return End ? text.substr(0, text.find_last_not_of(u' ') + 1) : text;
}

template <class Text>
auto FirstOf(const Text& text) {
  if (text.empty()) Raise(TError::InvalidCall);
  return text[0];
}

char16_t FromAnsiCode(int32_t code) { return TEncoding::Windows1252.GetString(TBytes(1, static_cast<char>(code)))[0]; }

Variant Asc(TCall& call) {
  return static_cast<int16_t>(
      static_cast<uint8_t>(TEncoding::Windows1252.GetBytes(String(1, FirstOf(call.Text(0))))[0]));
}

Variant Repeated(TCall& call) {
  return String(CheckedTextLength(call.LongIn(0, 0)),
                call[1].IsText() ? FirstOf(call.Text(1)) : FromAnsiCode(call.LongIn(1, 0)));
}

Variant StrComp(TCall& call) {
  const int order = call.IgnoresCase(2) ? CompareText(call.Text(0), call.Text(1)) : call.Text(0).compare(call.Text(1));
  return static_cast<int16_t>(std::clamp(order, -1, 1));
}

Variant StrReverse(TCall& call) {
  const StringView text = call.Text(0);
  return String(text.rbegin(), text.rend());
}

Variant Escape(TCall& call) {
  String result;
  for (const char16_t c : call.Text(0)) {
    const bool isPlain = IsAsciiLetter(c) || IsDigit(c) || StringView(u"@*_+-./").find(c) != StringView::npos;
    AppendText(result, isPlain ? String(1, c) : c > 0xFF ? u"%u" + IntToHex(c, 4) : u"%" + IntToHex(c, 2));
  }
  return result;
}

Variant Unescape(TCall& call) {
  String result;
  for (StringView rest = call.Text(0); !rest.empty();) {
    const size_t prefix = rest.starts_with(u"%u") ? 2 : 1, length = 3 * prefix;
    const auto code = rest[0] == u'%' && rest.size() >= length
                          ? TryStrToInt(u"$" + rest.substr(prefix, length - prefix))
                          : std::nullopt;
    result += code ? static_cast<char16_t>(*code) : rest[0];
    rest.remove_prefix(code ? length : 1);
  }
  return result;
}

constexpr TBuiltIn Functions[] = {
    {u"Asc", 1, 1, Raises, Asc},
    {u"AscB", 1, 1, Raises,
     [](TCall& call) -> Variant { return static_cast<uint8_t>(FirstOf(TByteUnits::Read(call, 0))); }},
    {u"AscW", 1, 1, Raises, [](TCall& call) -> Variant { return static_cast<int16_t>(FirstOf(call.Text(0))); }},
    {u"Chr", 1, 1, Raises, [](TCall& call) -> Variant { return String(1, FromAnsiCode(call.LongIn(0, 0, 255))); }},
    {u"ChrB", 1, 1, Raises,
     [](TCall& call) -> Variant {
       return BytesToText(TBytes(1, static_cast<char>(ToNumber(call[0], TVarType::Byte).AsInteger())));
     }},
    {u"ChrW", 1, 1, Raises,
     [](TCall& call) -> Variant { return String(1, static_cast<char16_t>(call.LongIn(0, INT16_MIN, UINT16_MAX))); }},
    {u"Escape", 1, 1, First, Escape},
    {u"Unescape", 1, 1, First, Unescape},
    {u"InStr", 2, 4, Raises, InStr<TCharacters>},
    {u"InStrB", 2, 4, Raises, InStr<TByteUnits>},
    {u"InStrRev", 2, 4, Raises, InStrRev},
    {u"LCase", 1, 1, First, [](TCall& call) -> Variant { return AnsiLowerCase(call.Text(0)); }},
    {u"UCase", 1, 1, First, [](TCall& call) -> Variant { return AnsiUpperCase(call.Text(0)); }},
    {u"Left", 2, 2, Raises, Left<TCharacters>},
    {u"LeftB", 2, 2, Raises, Left<TByteUnits>},
    {u"Len", 1, 1, First, Len<TCharacters>},
    {u"LenB", 1, 1, First, Len<TByteUnits>},
    {u"LTrim", 1, 1, First, TrimBlanks<true, false>},
    {u"RTrim", 1, 1, First, TrimBlanks<false, true>},
    {u"Trim", 1, 1, First, TrimBlanks<true, true>},
    {u"Mid", 2, 3, Raises, Mid<TCharacters>},
    {u"MidB", 2, 3, Raises, Mid<TByteUnits>},
    {u"Replace", 3, 6, Raises, Replace},
    {u"Right", 2, 2, Raises, Right<TCharacters>},
    {u"RightB", 2, 2, Raises, Right<TByteUnits>},
    {u"Space", 1, 1, Raises, [](TCall& call) -> Variant { return String(CheckedTextLength(call.LongIn(0, 0)), u' '); }},
    {u"StrComp", 2, 3, Any, StrComp},
    {u"String", 2, 2, Any, Repeated},
    {u"StrReverse", 1, 1, Raises, StrReverse},
};

}  // namespace

std::span<const TBuiltIn> TextFunctions() { return Functions; }

}  // namespace Norvik::VBScript
