#pragma once

#include "Platform/Os/Stack.h"
#include "Platform/VBScript/Lexer.h"
#include "Platform/VBScript/Syntax.h"

namespace Norvik::VBScript {

/// Reads tokens and expressions. The parser of statements builds on it.
class TExpressionParser {
 protected:
  /// Held while something is read that can contain its like.
  class TNesting {
   public:
    explicit TNesting(TExpressionParser& parser);
    ~TNesting() { --FParser.FDepth; }

   private:
    TExpressionParser& FParser;
  };

  TExpressionParser(StringView text, TCode& code) : FCode(&code), FTokens(Tokenise(text)) {}

  const TToken& Peek(size_t ahead = 0) const { return FTokens[std::min(FPosition + ahead, FTokens.size() - 1)]; }
  const TToken& Take();
  /// Whether the token is this keyword or symbol.
  bool At(StringView text, size_t ahead = 0) const;
  bool Accept(StringView text);
  void Expect(StringView text, TError error);
  bool AtLineEnd() const { return Peek().Kind >= TToken::TKind::EndOfLine; }
  bool AtStatementEnd() const { return AtLineEnd() || At(u":") || At(u"Else") || At(u"End"); }
  bool AtName() const;
  StringView TakeName();
  [[noreturn]] void Fail(TError error) const { RaiseCompileError(error, Peek().Line, Peek().Column); }

  size_t SlotOf(StringView name);
  /// The name alone.
  TExpression ParseName();
  TExpression ParseExpression() { return ParseChain(0); }
  /// What a statement can assign to or call. It ends before a "." that follows a blank.
  TExpression ParseTarget() { return ParsePath(true); }
  /// Reads the arguments of a call statement into the target that was just read.
  void FinishCall(TExpression& target);
  /// Up to the closing parenthesis or the end of the statement.
  std::vector<TExpression> ParseArguments();

  /// Where the code that is being read goes.
  TCode* FCode;
  const TProcedure* FProcedure{nullptr};

 private:
  TExpression ParseChain(int lowestLevel);
  TExpression ParseOperand();
  std::optional<Variant> ParseLiteral();
  TExpression ParseRoot();
  TExpression ParsePath(bool isTarget);
  void MarkRecursion(TExpression& call);

  const std::vector<TToken> FTokens;
  size_t FPosition{0};
  /// Of the opening parenthesis of the last step that was read.
  size_t FLastOpening{0};
  int FDepth{0};
  const Os::TStackLimit FStack;
};

}  // namespace Norvik::VBScript
