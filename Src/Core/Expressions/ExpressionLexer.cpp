#include "Core/Expressions/ExpressionLexer.h"

namespace Norvik::Core {
namespace {

using enum TExpressionTokenKind;

/// The kind of the token that a character starts.
constexpr TExpressionTokenKind KindOf(char16_t c) {
  switch (c) {
    case u'\0': return tkEOF;
    case u'\t':
    case u' ': return tkWhiteSpace;
    case u'\r':
    case u'\n': return tkLineEnd;
    case u'!': return tkExclamation;
    case u'"': return tkDoubleQuote;
    case u'$': return tkDollar;
    case u'%': return tkPercent;
    case u'\'': return tkSingleQuote;
    case u'(': return tkOpenParenthesis;
    case u')': return tkCloseParenthesis;
    case u',': return tkComma;
    case u'.': return tkDot;
    case u'[': return tkOpenBracket;
    case u'\\': return tkEscape;
    case u']': return tkCloseBracket;
    default: return tkText;
  }
}

}  // namespace

TToken<TExpressionTokenKind> TExpressionLexer::ReadToken() {
  const char16_t first = Reader().Read();
  switch (const TExpressionTokenKind kind = KindOf(first)) {
    case tkEOF: return CreateToken(kind, u"EOF");
    case tkWhiteSpace:
      Reader().ReadWhile([](char16_t c) { return KindOf(c) == tkWhiteSpace; });
      return CreateToken(kind, u" ");
    case tkLineEnd:
      if (first == u'\r' && Reader().Peek() == u'\n') Reader().Read();
      return CreateToken(kind, u"CRLF", TLineEnd::Yes);
    case tkText:
      Reader().ReadWhile([](char16_t c) { return KindOf(c) == tkText || c == u'!'; });
      return CreateToken(kind);
    default: return CreateToken(kind);
  }
}

}  // namespace Norvik::Core
