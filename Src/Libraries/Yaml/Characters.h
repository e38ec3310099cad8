#pragma once

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Yaml {

constexpr bool IsOneOf(char16_t c, StringView characters) { return characters.find(c) != StringView::npos; }
constexpr bool IsWhitespace(char16_t c) { return c == u' ' || c == u'\t'; }
constexpr bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
constexpr bool IsIdentifierChar(char16_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'-'; }

/// The value of a digit in that base, which is at most 16.
constexpr std::optional<int> DigitValue(char16_t c, int base) {
  const int value = IsDigit(c) ? c - u'0' : IsAsciiLetter(c) ? (c | 0x20) - u'a' + 10 : base;
  return value < base ? std::optional(value) : std::nullopt;
}

/// What a backslash and `Letter` stand for between double quotes.
struct TEscape {
  char16_t Letter;
  char16_t Character;
};

inline constexpr TEscape Escapes[] = {
    {u'"', u'"'}, {u'\\', u'\\'}, {u'0', 0},  {u'a', 7},    {u'b', 8},    {u't', 9},      {u'n', 10},     {u'v', 11},
    {u'f', 12},   {u'r', 13},     {u'e', 27}, {u'N', 0x85}, {u'_', 0xA0}, {u'L', 0x2028}, {u'P', 0x2029},
};

/// The letters that may follow a backslash in JSON.
inline constexpr StringView JsonEscapeLetters = u"\"\\/bfnrtu";

}  // namespace Norvik::Yaml
