#include "PlugIns/Subversion/Common/TokenList.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::SubversionPackage {
namespace {

[[noreturn]] void MissingDelimiter(StringView text) {
  throw EXPTokenMissingDelimiter(Format(u"EXPTokenMissingDelimiter: <%s>", String(text)));
}

}  // namespace

void TXPTokenList::SetTokenString(StringView text) { Tokens = TStringList(SplitAt(text, FSeparator)); }

String TXPTokenList::AsSubString(int start, int count) const {
  String joined;
  for (int index = std::max(start, 0); index < std::min(start + count, Tokens.Count()); ++index) {
    if (index > start) joined += FSeparator;
    joined += Tokens[index];
  }
  return joined;
}

void TXPDelimTokenList::SetTokenString(StringView text) {
  Tokens.Clear();
  if (text.empty()) return;
  size_t start = 0;
  bool inside = false;
  for (size_t index = 0; index < text.size(); ++index) {
    if (text[index] == FDelimiter) {
      inside = !inside;
    } else if (text[index] == FSeparator && !inside) {
      Tokens.Add(text.substr(start, index - start));
      start = index + 1;
    }
  }
  if (inside) MissingDelimiter(text.substr(start));
  Tokens.Add(text.substr(start));
}

String TXPDelimTokenList::Delimit(StringView token) const {
  String delimited(1, FDelimiter);
  for (const char16_t c : token) delimited.append(c == FDelimiter ? 2 : 1, c);
  return delimited += FDelimiter;
}

bool TXPDelimTokenList::IsDelimited(StringView token) const {
  return token.size() > 1 && token.front() == FDelimiter && token.back() == FDelimiter;
}

String TXPDelimTokenList::UnDelimit(StringView token) const {
  if (!IsDelimited(token)) return String(token);
  const StringView inner = token.substr(1, token.size() - 2);
  String plain;
  for (size_t index = 0; index < inner.size(); ++index) {
    if (inner[index] == FDelimiter) {
      if (index + 1 >= inner.size() || inner[index + 1] != FDelimiter) MissingDelimiter(token);
      ++index;
    }
    plain += inner[index];
  }
  return plain;
}

}  // namespace Norvik::SubversionPackage
