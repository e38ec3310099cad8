#pragma once

#include "Core/Parsing/BaseParser.h"
#include "Core/Variables/Expressions/ExpressionAST.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Expressions/ExpressionLexer.h"
#include "Core/Variables/Expressions/ExpressionResolver.h"

namespace Norvik::Core {

enum class TExpressionParserErrorType {
  ExpectedPercent,
  ExpectedCommaOrCloseParen,
  ExpectedPeriodOrClosingToken,
  ExpectedCloseParenthesis,
  ExpectedClosingToken,
  ExpectedText,
  ExpectedPeriod,
  EmptyVariableReference,
  UnexpectedLineEnding,
  UnexpectedEscape,
  UnknownVariableOrObject,
  UnknownProperty,
};

/// Whether error messages may quote the text.
enum class TSecrecy { Plain, Secret };

/// Builds the tree of one text. It resolves each name as it goes, since the grammar depends on what a name stands for,
/// but it evaluates nothing. A reference with an error gets no node.
///
///     reference   "%" body "%"  |  "$(" body ")"             "%%" and "$$(" are escapes
///     body        ["!"] ([namespace "."] variable | object) {"." member}
///     member      name ["(" arguments ")" | "[" arguments "]"]
///     argument    {text | quoted text | reference}
class TExpressionParser final : public TBaseParser<TExpressionLexer, TExpressionNode, TExpressionParserErrorType> {
 public:
  TExpressionParser(StringView text, TExpressionResolver& resolver, TExpressionOptions options = {},
                    TSecrecy secrecy = TSecrecy::Plain)
      : TBaseParser(text), FResolver(resolver), FOptions(options), FSecrecy(secrecy) {}

 protected:
  TExpressionNode DoParse() override;
  String GetErrorString(TExpressionParserErrorType type, StringView gotText, StringView extraText) const override;
  String GetSnippet() const override;

 private:
  using TNode = TExpressionNode;
  struct TVariableName;

  // Each starts at the first token of its construct, and answers whether parsing can go on.
  bool MatchPercentExpression(TNode& parent);
  bool MatchDollarExpression(TNode& parent);
  bool MatchReference(TNode& parent, TTextPosition start, TKind closing);
  bool MatchExpression(TNode& reference, TKind closing);
  bool MatchObjectExpression(TNode& reference, TKind closing);
  bool MatchVariableNamespaceExpression(TNode& reference, IVariableNameSpace& variables, TKind closing);
  bool MatchVariableExpression(TNode& reference, IVariableNameSpace& variables, TKind closing);
  bool MatchDottedTail(TNode& reference, IVariableNameSpace& variables, TVariableName& name, TKind closing);
  bool MatchMember(TNode& reference, const Ref<IDescriptor>& member);
  bool MatchFunctionExpression(TNode& function, TKind opening, TKind closing);
  bool MatchParameter(TNode& parameter, TKind closing);
  bool MatchQuotedTextExpression(TNode& parameter);

  void AddText(TNode& parent, TExpressionASTNodeType type, TTextPosition start, StringView text);
  void EatAnyWhiteSpace();
  /// Reports an error at the current token, and answers `RecoverFromError`.
  bool Fail(TExpressionParserErrorType error, TKind closing);
  bool FailForName(const TVariableName& name, TKind closing);
  bool RecoverFromError(TKind closing);

  TExpressionResolver& FResolver;
  TExpressionOptions FOptions;
  TSecrecy FSecrecy;
  /// Counts the errors that parsing went on from.
  int FRecoveries{0};
};

}  // namespace Norvik::Core
