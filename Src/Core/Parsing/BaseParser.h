#pragma once

#include "Core/Parsing/BaseLexer.h"
#include "Core/Parsing/ParseError.h"

namespace Norvik::Core {

/// What a parse hands back. Grammar errors are collected, never raised.
template <class TTree, class TErrorType>
struct TParseResult {
  TTree AST;
  std::vector<TParseError<TErrorType>> Errors;
  /// The offsets that were parsed.
  TTextRange Range;

  bool HasErrors() const { return !Errors.empty(); }
};

/// The base of a recursive-descent parser: the tokens of a `TLexer`, and the errors with their places. One parser
/// serves one text, which must outlive it. A language supplies `DoParse` and `GetErrorString`.
template <class TLexer, class TTree, class TErrorType>
class TBaseParser {
 public:
  using TResult = TParseResult<TTree, TErrorType>;

  explicit TBaseParser(StringView text) : FLexer(text) {}
  virtual ~TBaseParser() = default;

  TResult Parse() && {
    TTree tree = DoParse();
    return {std::move(tree), std::move(FErrors), {1, FLexer.Offset()}};
  }

 protected:
  using TKind = typename TLexer::TTokenKind;

  /// Runs the grammar. There is no current token before the first advance.
  virtual TTree DoParse() = 0;
  virtual String GetErrorString(TErrorType type, StringView gotText, StringView extraText) const = 0;
  /// The text around the current token, for an error's description.
  virtual String GetSnippet() const { return ErrorSnippet(FLexer.Text(), FPrevToken.Value, FCurrentToken.Value); }

  TLexer& Lexer() { return FLexer; }
  const TToken<TKind>& CurrentToken() const { return FCurrentToken; }
  const TToken<TKind>& PrevToken() const { return FPrevToken; }
  const TToken<TKind>& LookAheadToken() { return FLexer.PeekNext(); }
  /// Only tests the current token.
  bool Expect(TKind kind) const { return FCurrentToken.IsKind(kind); }

  const TToken<TKind>& AdvanceToNext() {
    FPrevToken = FCurrentToken;
    return FCurrentToken = FLexer.Next();
  }

  /// Consumes the current token when it is of that kind.
  bool AdvanceToNextIf(TKind kind) {
    if (!Expect(kind)) return false;
    AdvanceToNext();
    return true;
  }

  /// An error at the current token.
  void ReportError(TErrorType type, StringView extraText = {}) {
    ReportError(type, {FCurrentToken.Range.Start, FLexer.TextPosition()}, FCurrentToken.ToDisplayString(), extraText);
  }

  /// An error that starts inside the one before it is only its echo, and is dropped.
  void ReportError(TErrorType type, const TTextPositionRange& range, StringView gotText, StringView extraText = {}) {
    if (!FErrors.empty() && range.Start.Offset < FErrors.back().Range.End.Offset) return;
    FErrors.push_back({ParseErrorDescription(GetErrorString(type, gotText, extraText), GetSnippet()), range, type});
  }

 private:
  TLexer FLexer;
  TToken<TKind> FCurrentToken;
  TToken<TKind> FPrevToken;
  std::vector<TParseError<TErrorType>> FErrors;
};

}  // namespace Norvik::Core
