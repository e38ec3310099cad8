#pragma once

#include <optional>

#include "Core/Parsing/BaseLexer.h"
#include "Core/Project/Formats/TextSyntax.h"

namespace Norvik::Core {

/// Cuts a project text into tokens. "project" is a keyword only at the very start, and within a script block a quote
/// is an ordinary character. A quoted token is what stands between the quotes, still escaped.
class TDSLLexer final : public TBaseLexer<TDSLTokenKind> {
 public:
  using TBaseLexer::TBaseLexer;

  /// Reads " = value" when that is the rest of the line in one of the forms that files mostly hold: a bare word, or a
  /// quoted text without a backslash or a line break. Answers the value as its token would hold it, still escaped,
  /// and the next token is the line's end. Reads nothing and answers nothing for any other form, which the tokens
  /// then take apart as before.
  std::optional<StringView> ReadPlainValue();
  /// Reads the end of the line and the next line up to its end, when that line holds "begin" in lower case and at
  /// most blanks before it: how files mostly go on after the name of an object's type. Answers whether it did; the
  /// next token is then the line's end behind "begin".
  bool ReadBeginLine();
  /// Reads the line up to its end, when it holds "end" in lower case and at most blanks before it, and the line
  /// before it has just ended. Answers whether it did; the next token is then the line's end.
  bool ReadEndLine();
  /// The line of a quote that no other closes, which makes the rest of the text its value.
  std::optional<int> UnclosedQuoteLine() const { return FUnclosedQuoteLine; }

  /// The lines where a quoted text opens and closes.
  struct TQuoteLines {
    int Open;
    int Close;
  };
  /// The last quoted text read that runs over a line's end. Files hold a value of several lines as quoted lines joined
  /// by "+", so such a text is mostly a quote that its line does not close, paired with the next quote.
  std::optional<TQuoteLines> LastQuoteOverLines() const { return FLastQuoteOverLines; }

 private:
  TToken<TDSLTokenKind> ReadToken() override;
  TToken<TDSLTokenKind> ReadWord(int start);
  TToken<TDSLTokenKind> ReadQuotedText();

  bool FInScript{false};
  std::optional<int> FUnclosedQuoteLine;
  std::optional<TQuoteLines> FLastQuoteOverLines;
};

}  // namespace Norvik::Core
