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
