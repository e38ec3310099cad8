#include "Platform/Text/StringTokeniser.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik {

char16_t TStringTokeniser::NextToken() {
  ++FOffset;
  return Token();
}

void TStringTokeniser::CheckToken(char16_t expected) {
  if (NextToken() == expected) return;
  throw Exception(u"Expected: " + String{expected} + u" but found : " + Rest().substr(0, 1));
}

void TStringTokeniser::SkipBlanks() {
  while (Token() == u' ') ++FOffset;
}

String TStringTokeniser::SkipToTokenEx(StringView stops, TLeadingBlanks blanks) {
  if (blanks == TLeadingBlanks::Skip && !Contains(stops, u" ")) SkipBlanks();
  String passed(Rest().substr(0, Rest().find_first_of(stops)));
  FOffset += passed.size();
  return passed;
}

String TStringTokeniser::SkipToString(StringView text, TDelimiter delimiter) {
  const StringView rest = Rest();
  const size_t found = text.empty() ? StringView::npos : rest.find(text);
  if (found == StringView::npos) {
    FOffset += rest.size();
    return {};
  }
  FOffset += found + text.size();
  return String(rest.substr(0, delimiter == TDelimiter::Include ? found + text.size() : found));
}

}  // namespace Norvik
