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

 protected:
  TToken<TExpressionTokenKind> ReadToken() override;
};

}  // namespace Norvik::Core
