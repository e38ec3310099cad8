#pragma once

#include "Core/Parsing/BaseLexer.h"

namespace Norvik::Core {

enum class TExpressionTokenKind : uint8_t {
  tkText,
  tkSingleQuote,
  tkDoubleQuote,
  tkPercent,
  tkDollar,
  tkOpenBracket,
  tkCloseBracket,
  tkOpenParenthesis,
  tkCloseParenthesis,
  tkDot,
  tkComma,
  tkExclamation,
  tkEscape,
  tkWhiteSpace,
  tkLineEnd,
  tkEOF,
};

/// The kind of the token that a character starts.
constexpr TExpressionTokenKind TokenKindOf(char16_t c) {
  using enum TExpressionTokenKind;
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

/// Whether a run of text that has begun goes on over the character: "!" starts a token of its own only.
constexpr bool ContinuesText(char16_t c) { return TokenKindOf(c) == TExpressionTokenKind::tkText || c == u'!'; }

/// Cuts a text into punctuation, blanks, line ends and runs of anything else. It never fails; a character 0 ends the
/// text.
class TExpressionLexer final : public TBaseLexer<TExpressionTokenKind> {
 public:
  using TBaseLexer::TBaseLexer;

  /// Passes over the tokens up to the last one before a percent sign, a dollar sign, a line end or the end, so that
  /// this last one is read next. Outside a reference they mean nothing, but the last is shown in errors.
  void SkipPlainText();

 protected:
  TToken<TExpressionTokenKind> ReadToken() override;
};

}  // namespace Norvik::Core
