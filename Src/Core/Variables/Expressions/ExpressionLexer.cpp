/*
 * Cuts text into tokens by the first character of each, reading on while the run lasts.
 * `SkipPlainText` scans ahead by the same character rules, so that the token it leaves to be read
 * next has the bounds that `ReadToken` would have given it. A change to how tokens are cut has to
 * be made in both.
 */
#include "Core/Variables/Expressions/ExpressionLexer.h"

namespace Norvik::Core {
namespace {

using enum TExpressionTokenKind;

bool EndsPlainText(char16_t c) {
  const TExpressionTokenKind kind = TokenKindOf(c);
  return kind == tkPercent || kind == tkDollar || kind == tkLineEnd || kind == tkEOF;
}

/// Where `ReadToken`, starting at `from`, would begin the last token before `end`.
size_t StartOfLastToken(StringView text, size_t from, size_t end) {
  if (end == from) return from;
  size_t start = end - 1;
  const TExpressionTokenKind kind = TokenKindOf(text[start]);
  if (kind == tkWhiteSpace) {
    while (start > from && TokenKindOf(text[start - 1]) == tkWhiteSpace) --start;
    return start;
  }
  if (!ContinuesText(text[start])) return start;
  // A run of text may begin with exclamation marks, each a token of its own; its first text takes the rest.
  while (start > from && ContinuesText(text[start - 1])) --start;
  // In "!!b" the marks are tokens and the text starts at index 2. When the run is marks alone, as
  // in "!!", the last mark is the last token.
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
  switch (const TExpressionTokenKind kind = TokenKindOf(first)) {
    case tkEOF: return CreateToken(kind, u"EOF");
    case tkWhiteSpace:
      Reader().ReadWhile([](char16_t c) { return TokenKindOf(c) == tkWhiteSpace; });
      return CreateToken(kind, u" ");
    case tkLineEnd:
      // A carriage return with a line feed after it makes one token; either of them alone also
      // makes one.
      if (first == u'\r' && Reader().Peek() == u'\n') Reader().Read();
      return CreateToken(kind, u"CRLF", TLineEnd::Yes);
    case tkText: Reader().ReadWhile([](char16_t c) { return ContinuesText(c); }); return CreateToken(kind);
    default: return CreateToken(kind);
  }
}

}  // namespace Norvik::Core
