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

bool EndsPlainText(char16_t c) {
  const TExpressionTokenKind kind = KindOf(c);
  return kind == tkPercent || kind == tkDollar || kind == tkLineEnd || kind == tkEOF;
}

bool IsInTextRun(char16_t c) { return KindOf(c) == tkText || c == u'!'; }

/// Where `ReadToken`, starting at `from`, would begin the last token before `end`.
size_t StartOfLastToken(StringView text, size_t from, size_t end) {
  if (end == from) return from;
  size_t start = end - 1;
  const TExpressionTokenKind kind = KindOf(text[start]);
  if (kind == tkWhiteSpace) {
    while (start > from && KindOf(text[start - 1]) == tkWhiteSpace) --start;
    return start;
  }
  if (!IsInTextRun(text[start])) return start;
  // A run of text may begin with exclamation marks, each a token of its own; its first text takes the rest.
  while (start > from && IsInTextRun(text[start - 1])) --start;
  const size_t firstText = text.find_first_not_of(u'!', start);
  return firstText < end ? firstText : end - 1;
}

}  // namespace

void TExpressionLexer::SkipPlainText() {
  const StringView text = Text();
  const size_t from = static_cast<size_t>(Offset() - 1);
  size_t end = from;
  while (end < text.size() && !EndsPlainText(text[end])) ++end;
  if (const size_t last = StartOfLastToken(text, from, end); last > from) SkipTo(static_cast<int>(last) + 1);
}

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
