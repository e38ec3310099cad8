#include "Core/Project/Formats/TextLexer.h"

namespace Norvik::Core {

using enum TDSLTokenKind;

// As views, so that their length is not counted again for every token.
constexpr StringView WhiteSpaceText = u"White Space";
constexpr StringView LineEndText = u"CRLF";

TToken<TDSLTokenKind> TDSLLexer::ReadToken() {
  const int start = Offset();
  switch (Reader().Read()) {
    case u'\0': return CreateToken(tkEOF);
    case u'+': return CreateToken(tkPlus);
    case u'=': return CreateToken(tkEquals);
    case u'>': return CreateToken(tkGreaterThan);
    case u'"': return FInScript ? ReadWord(start) : ReadQuotedText();
    case u' ':
    case u'\t':
      Reader().ReadWhile([](char16_t c) { return c == u' ' || c == u'\t'; });
      return CreateToken(tkWhiteSpace, WhiteSpaceText);
    case u'\r':
      if (Reader().Peek() == u'\n') Reader().Read();
      [[fallthrough]];
    case u'\n': return CreateToken(tkLineEnd, LineEndText, TLineEnd::Yes);
    default: return ReadWord(start);
  }
}

TToken<TDSLTokenKind> TDSLLexer::ReadWord(int start) {
  // Every character that ends a word is a blank or below, so one comparison settles most.
  Reader().ReadWhile([](char16_t c) { return c > u' ' || !EndsWord(c); });
  const TDSLTokenKind kind = GetKeyword(Reader().SubString(start, Offset() - start));
  if (kind == tkBeginScript || kind == tkEndScript) FInScript = kind == tkBeginScript;
  return CreateToken(kind == tkProject && start > 1 ? tkText : kind);
}

TToken<TDSLTokenKind> TDSLLexer::ReadQuotedText() {
  IncTokenStart();
  const StringView text = Reader().Content();
  size_t next = Reader().Offset() - 1;  // an index, where offsets count from 1
  for (bool isEscaped = false; next < text.size() && (isEscaped || text[next] != u'"'); ++next) {
    isEscaped = text[next] == u'\\' && !isEscaped;
    if (text[next] == u'\n') {
      Reader().SetOffset(static_cast<int>(next) + 2);
      IncLine();
    }
  }
  Reader().SetOffset(static_cast<int>(next) + 1);
  const TToken<TDSLTokenKind> token = CreateToken(tkQuotedText);
  if (Reader().Read() == u'"') IncTokenStart();
  return token;
}

}  // namespace Norvik::Core
