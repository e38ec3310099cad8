#include "Core/Project/Formats/TextSyntax.h"

#include <cstring>

namespace Norvik::Core {
namespace {

using enum TDSLTokenKind;

constexpr std::pair<StringView, TDSLTokenKind> Keywords[] = {
    {u"begin", tkBegin},         {u"end", tkEnd},         {u"beginscript", tkBeginScript},
    {u"endscript", tkEndScript}, {u"project", tkProject},
};

constexpr StringView EscapedCharacters = u"\\\"+=>";

}  // namespace

TDSLTokenKind GetKeyword(StringView word) {
  // The keywords differ in length, and most words have none of theirs.
  for (const auto& [keyword, kind] : Keywords) {
    // Keywords are mostly written in lower case, and then need no case mapping.
    if (word.size() != keyword.size()) continue;
    const bool isExact = std::memcmp(word.data(), keyword.data(), word.size() * sizeof(char16_t)) == 0;
    return isExact || SameText(word, keyword) ? kind : tkText;
  }
  return tkText;
}

String EscapeString(StringView value) {
  String escaped;
  escaped.reserve(value.size());
  for (const char16_t c : value) {
    if (EscapedCharacters.find(c) != StringView::npos) escaped += u'\\';
    escaped += c;
  }
  return escaped;
}

String UnEscapeString(StringView text) {
  String value(text);
  if (text.find(u'\\') == StringView::npos) return value;
  for (const char16_t c : EscapedCharacters) value = ReplaceAll(value, String{u'\\', c}, StringView(&c, 1));
  return value;
}

}  // namespace Norvik::Core
