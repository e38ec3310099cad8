/*
 * Parses by recursive descent with one token of look-ahead. `DoParse` finds the references in the
 * text, `MatchReference` reads the body between the opening and closing tokens, and members and
 * arguments lead back to references inside an argument. Each step leaves the current token just
 * after, or at, the end of its construct, where its caller goes on. A false answer travels up to
 * `DoParse`, which stops and returns the nodes gathered so far.
 */
#include "Core/Variables/Expressions/ExpressionParser.h"

#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TExpressionTokenKind;
using enum TExpressionASTNodeType;
using enum TExpressionParserErrorType;

/// Argument 0 is what was found, and 1 the closing token.
StringView MessagePattern(TExpressionParserErrorType type) {
  switch (type) {
    case ExpectedPercent: return u"Expected %% or . or ( but got \"%s\".";
    case ExpectedCommaOrCloseParen: return u"Expected , or ) but got \"%s\".";
    case ExpectedPeriodOrClosingToken: return u"Expected . or %1:s but got \"%0:s\".";
    case ExpectedCloseParenthesis: return u"Expected ) but got \"%s\".";
    case ExpectedClosingToken: return u"Expected %1:s but got \"%0:s\".";
    case ExpectedText: return u"Expected text but got [%s]";
    case ExpectedPeriod: return u"Expected . but got \"%s\".";
    case EmptyVariableReference: return u"Empty Variable Reference.";
    case UnexpectedLineEnding: return u"Unexpected line ending.";
    case UnexpectedEscape: return u"Unexpected escape character [%s]";
    case UnknownVariableOrObject: return u"Variable\\Object \"%s\" does not exist!";
    case UnknownProperty: return u"Property \"%s\" does not exist!";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  throw Exception(Format(u"GetErrorString - Undefined error type [%d].", static_cast<int>(type)));
}

StringView ClosingText(TExpressionTokenKind closing) {
  return closing == tkPercent ? u"%" : closing == tkCloseBracket ? u"]" : u")";
}

}  // namespace

/// A variable's name as far as it has been read.
struct TExpressionParser::TVariableName {
  TTextPosition Start;
  String Text;
};

String TExpressionParser::GetErrorString(TExpressionParserErrorType type, StringView gotText,
                                         StringView extraText) const {
  // For a secret text the found part is masked. The extra text is still shown, as it holds the
  // expected closing token.
  return Format(MessagePattern(type), FSecrecy == TSecrecy::Secret ? PasswordMask : gotText, extraText);
}

String TExpressionParser::GetSnippet() const {
  return FSecrecy == TSecrecy::Secret ? Format(u"[%s]", PasswordMask) : TBaseParser::GetSnippet();
}

TExpressionNode TExpressionParser::DoParse() {
  TNode source{{Source}};
  source.Range.Start = AdvanceToNext().Range.Start;
  for (bool goOn = true; goOn && !Expect(tkEOF);) {
    if (Expect(tkPercent) && !FOptions.IgnorePercentExpressions) {
      goOn = MatchPercentExpression(source);
    } else if (Expect(tkDollar) && !FOptions.IgnoreDollarExpressions) {
      goOn = MatchDollarExpression(source);
    } else {
      // An ignored percent or dollar sign comes here too, as do line ends. No node is made for
      // this text, so the source node holds just references and escapes.
      Lexer().SkipPlainText();
      AdvanceToNext();
    }
  }
  source.Range.End = CurrentToken().Range.Start;
  return source;
}

bool TExpressionParser::MatchPercentExpression(TNode& parent) {
  if (LookAheadToken().IsKind(tkEOF)) {
    ReportError(EmptyVariableReference);
    return false;
  }
  // Taken before moving on, so that the node's range includes the opening sign.
  const TTextPosition start = CurrentToken().Range.Start;
  AdvanceToNext();
  // A second percent sign right after the first is the escape "%%"; anything else begins the body
  // of a reference.
  if (!AdvanceToNextIf(tkPercent)) return MatchReference(parent, start, tkPercent);
  AddText(parent, Escaped, start, u"%");
  return true;
}

bool TExpressionParser::MatchDollarExpression(TNode& parent) {
  const TTextPosition start = CurrentToken().Range.Start;
  AdvanceToNext();
  if (AdvanceToNextIf(tkOpenParenthesis)) return MatchReference(parent, start, tkCloseParenthesis);
  // Of three or more, the first is text, so that "$$(" escapes whatever stands before it and every text can be written.
  if (Expect(tkDollar) && LookAheadToken().IsKind(tkDollar)) {
    // Text is recorded only inside an argument, whose value is put together from its nodes.
    // Directly under the source it is left without a node.
    if (parent.IsType(Parameter)) AddText(parent, Literal, start, u"$");
    return true;
  }

  const bool isDoubled = AdvanceToNextIf(tkDollar);
  if (isDoubled && AdvanceToNextIf(tkOpenParenthesis)) {
    // The node's range covers the three characters "$$(" while its text has two.
    AddText(parent, Escaped, start, u"$(");
  } else if (parent.IsType(Parameter)) {
    // Without a parenthesis a doubled sign is no escape, so both signs are kept.
    AddText(parent, Literal, start, isDoubled ? u"$$" : u"$");
  }
  return true;
}

/// The body of a reference, and its closing token.
bool TExpressionParser::MatchReference(TNode& parent, TTextPosition start, TKind closing) {
  // If the count has grown by the end of the body, an error inside it was recovered from. Parsing
  // then goes on, but the incomplete node is dropped.
  const int recoveries = FRecoveries;
  TNode reference;
  if (!MatchExpression(reference, closing)) return false;

  // Set while the closing token is still current; after the next step its end would no longer be
  // at hand here.
  reference.Range = {start, CurrentToken().Range.End};
  if (!AdvanceToNextIf(closing)) {
    ReportError(closing == tkPercent ? ExpectedPercent : ExpectedCloseParenthesis);
    return false;
  }
  if (FRecoveries == recoveries) parent.ChildNodes.push_back(std::move(reference));
  return true;
}

bool TExpressionParser::MatchExpression(TNode& reference, TKind closing) {
  using THint = TExpressionResolver::THint;
  // The mark turns off expansion of the value. It is recorded only for a variable named without a
  // namespace.
  const bool expand = !AdvanceToNextIf(tkExclamation);
  if (!Expect(tkText)) return Fail(UnknownVariableOrObject, closing);

  const TKind next = LookAheadToken().Kind;
  // The token after the name gives the likeliest meaning: in "%A%" a variable comes first, in
  // "%A.B%" a namespace. In "%A(x)%" there is no preference.
  const THint hint = next == tkDot ? THint::Namespace : next == closing ? THint::Variable : THint::None;
  TExpressionResolver::TResolution found = FResolver.Resolve(CurrentToken().Value, hint);
  if (found.Object) {
    reference.NodeType = ObjectExpression;
    reference.Descriptor = std::move(found.Object);
    return MatchObjectExpression(reference, closing);
  }

  reference.NodeType = VariableExpression;
  if (found.Namespace) return MatchVariableNamespaceExpression(reference, *found.Namespace->VariableNamespace, closing);
  // May be null here, since the first token can be just the beginning of a longer name that
  // `MatchVariableExpression` puts together.
  reference.Variable = std::move(found.Variable);
  reference.ExpandExpression = expand;
  return MatchVariableExpression(reference, FResolver.Variables(), closing);
}

bool TExpressionParser::MatchObjectExpression(TNode& reference, TKind closing) {
  AdvanceToNext();
  if (Expect(closing)) return true;
  if (!AdvanceToNextIf(tkDot)) return Fail(ExpectedPeriodOrClosingToken, closing);
  if (!Expect(tkText)) return Fail(UnknownProperty, closing);

  // Each member is looked up in the one before it, so `previous` moves along the chain while
  // `reference.Descriptor` stays at the object.
  for (Ref<IDescriptor> previous = reference.Descriptor; !Expect(closing);) {
    if (Expect(tkText)) {
      previous = previous->TryGetMember(CurrentToken().Value);
      if (!previous) return Fail(UnknownProperty, closing);
      if (!MatchMember(reference, previous)) return false;
    }
    if (!AdvanceToNextIf(tkDot) && !Expect(closing)) return Fail(ExpectedPeriod, closing);
  }
  return true;
}

bool TExpressionParser::MatchVariableNamespaceExpression(TNode& reference, IVariableNameSpace& variables,
                                                         TKind closing) {
  AdvanceToNext();
  if (!AdvanceToNextIf(tkDot)) return Fail(ExpectedPeriod, closing);
  if (!Expect(tkText)) return Fail(UnknownVariableOrObject, closing);

  // `MatchVariableExpression` expects the variable of the first token to be looked up already.
  reference.Variable = variables.ResolveVariable(CurrentToken().Value);
  const bool goOn = MatchVariableExpression(reference, variables, closing);
  // Has to come after the match, which may replace the variable with one of a longer name.
  reference.UseDefault = reference.Variable && reference.Variable->GetVariableScope() == TVariableScope::vtEnvironment;
  return goOn;
}

/// The reference already has the variable that the first token names, if there is one.
bool TExpressionParser::MatchVariableExpression(TNode& reference, IVariableNameSpace& variables, TKind closing) {
  AdvanceToNext();
  // The common case: the first token is the whole name.
  if (reference.Variable && Expect(closing)) return true;

  // A name may hold parentheses, as in "ProgramFiles(x86)".
  TVariableName name{PrevToken().Range.Start, String(PrevToken().Value)};
  const size_t firstLength = name.Text.size();
  // The depth tells a parenthesis of the name from the one that closes the reference. In
  // "$(P(x86))" the first ")" brings the depth from 1 to 0 and joins the name; the second is met
  // at depth 0 and ends the loop.
  for (int depth = 0; Expect(tkText) || Expect(tkOpenParenthesis) || (depth > 0 && Expect(tkCloseParenthesis));) {
    depth += Expect(tkOpenParenthesis) - Expect(tkCloseParenthesis);
    name.Text += CurrentToken().Value;
    AdvanceToNext();
  }
  // Looked up again only if tokens were added. The longer name then replaces the first one even
  // when it is not found.
  if (name.Text.size() > firstLength) reference.Variable = variables.ResolveVariable(name.Text);

  if (Expect(closing)) return reference.Variable || FailForName(name, closing);
  if (!AdvanceToNextIf(tkDot)) return Fail(ExpectedPeriodOrClosingToken, closing);
  if (!Expect(tkText)) return Fail(UnknownProperty, closing);
  name.Text += u'.';
  return MatchDottedTail(reference, variables, name, closing);
}

/// After a dot comes a function of what precedes it, else the next part of a variable's name, else a property.
bool TExpressionParser::MatchDottedTail(TNode& reference, IVariableNameSpace& variables, TVariableName& name,
                                        TKind closing) {
  // Null when the first part is no variable, which is no error yet: with a variable "A.B.C" but no
  // "A", the loop goes on collecting until the whole name is found.
  Ref<IDescriptor> previous = FResolver.Describe(reference.Variable);
  bool hasArguments = false;  // after which the text can no longer be a name
  while (!Expect(closing)) {
    // Dots are added as well as names, so `name.Text` is at each step the full text read so far.
    name.Text += CurrentToken().Value;
    if (AdvanceToNextIf(tkDot)) {
      if (!Expect(tkText) && !Expect(closing)) return Fail(ExpectedText, closing);
      continue;
    }
    if (!Expect(tkText)) return Fail(ExpectedPeriodOrClosingToken, closing);

    previous = previous ? previous->TryGetMember(CurrentToken().Value) : nullptr;
    // A function wins over a longer variable name, and a longer name wins over a property.
    const bool mayBeName = !hasArguments && !(previous && previous->IsFunction());
    if (Ref<IVariable> variable = mayBeName ? variables.ResolveVariable(name.Text) : nullptr) {
      previous = FResolver.Describe(variable);
      reference.Variable = std::move(variable);
      // Members gathered so far turn out to be parts of the name. If "A" has a property "B" and
      // "A.B.C" is a variable, the node for "B" goes when "C" is read.
      reference.ChildNodes.clear();
      AdvanceToNext();
    } else if (previous) {
      if (!MatchMember(reference, previous)) return false;
      // Without arguments the last token passed is the member's name; with them it is a closing
      // bracket.
      hasArguments |= !PrevToken().IsKind(tkText);
    } else {
      // It may yet become a longer name, but not without end.
      FResolver.Context().Guard.RequireRoomFor(std::ranges::count(name.Text, u'.'));
      AdvanceToNext();
    }
  }
  // Null when the last part was neither variable nor member, even if an earlier part was found;
  // the error then quotes the whole name.
  return previous || FailForName(name, closing);
}

bool TExpressionParser::MatchMember(TNode& reference, const Ref<IDescriptor>& member) {
  // Passes the position in the chain, so 3 for a third member, and lasts until this method
  // returns. References within the member's arguments are therefore parsed while it is held.
  const TVariableAntiRecursion::TNesting nesting(FResolver.Context().Guard, reference.ChildNodes.size() + 1);
  TNode& node = reference.ChildNodes.emplace_back();
  node.NodeType = member->IsFunction() ? FunctionExpression : ObjectProperty;
  node.Range = CurrentToken().Range;
  node.Descriptor = member;
  AdvanceToNext();

  // Brackets after a property are left alone, and the caller reports them. A function without
  // brackets is valid and gets no parameters.
  if (!member->IsFunction()) return true;
  if (Expect(tkOpenBracket)) return MatchFunctionExpression(node, tkOpenBracket, tkCloseBracket);
  return !Expect(tkOpenParenthesis) || MatchFunctionExpression(node, tkOpenParenthesis, tkCloseParenthesis);
}

bool TExpressionParser::MatchFunctionExpression(TNode& function, TKind opening, TKind closing) {
  AdvanceToNext();
  AdvanceToNextIf(opening);  // a doubled bracket counts as one
  // Without this, "f( )" would get an empty parameter, as the loop would start at the blank.
  EatAnyWhiteSpace();
  while (!Expect(closing) && !Expect(tkEOF)) {
    EatAnyWhiteSpace();
    // Added before anything is read, so an argument left out between commas keeps its place:
    // "f(a,,b)" has three parameters, the second without children.
    TNode& parameter = function.ChildNodes.emplace_back();
    parameter.NodeType = Parameter;
    parameter.Range.Start = CurrentToken().Range.Start;
    if (!MatchParameter(parameter, closing)) return false;
    parameter.Range.End = CurrentToken().Range.Start;

    EatAnyWhiteSpace();
    if (!AdvanceToNextIf(tkComma) && !Expect(closing) && !Fail(ExpectedCommaOrCloseParen, closing)) return false;
  }
  // Extends the range from the name alone to the closing bracket, which must still be current
  // here.
  function.Range.End = CurrentToken().Range.End;
  return AdvanceToNextIf(closing) || Fail(ExpectedClosingToken, closing);
}

// Adjacent pieces become children of one parameter: a%B%'c d' gives a literal, a reference and
// another literal. The token that ends the argument is left for `MatchFunctionExpression`.
bool TExpressionParser::MatchParameter(TNode& parameter, TKind closing) {
  for (bool goOn = true; goOn;) {
    switch (CurrentToken().Kind) {
      case tkComma:
      // A blank ends an unquoted argument, so "f(a b)" fails at "b" for want of a comma.
      case tkWhiteSpace:
      case tkEOF: return true;
      case tkText:
        // Moves on first because `AddText` ends the node at the current token.
        AdvanceToNext();
        AddText(parameter, Literal, PrevToken().Range.Start, PrevToken().Value);
        break;
      case tkSingleQuote:
      case tkDoubleQuote: goOn = MatchQuotedTextExpression(parameter); break;
      case tkPercent: goOn = MatchPercentExpression(parameter); break;
      case tkDollar: goOn = MatchDollarExpression(parameter); break;
      // Punctuation such as a dot has to be quoted: "f(a.b)" fails at the dot, while "f('a.b')" is
      // read.
      default: return Expect(closing) || Fail(UnknownVariableOrObject, closing);
    }
  }
  return false;
}

// Percent and dollar signs between quotes are plain characters and start no reference.
bool TExpressionParser::MatchQuotedTextExpression(TNode& parameter) {
  const TKind quote = CurrentToken().Kind;
  const TTextPosition start = CurrentToken().Range.Start;
  String text;
  for (AdvanceToNext(); !Expect(quote) && !Expect(tkEOF); AdvanceToNext()) {
    if (Expect(tkLineEnd)) return Fail(UnexpectedLineEnding, quote);
    if (Expect(tkEscape)) {
      // A backslash may stand before another backslash or the quote in use: 'it\'s' is read, but
      // "it\'s" in double quotes is an error.
      if (!LookAheadToken().IsKind(quote) && !LookAheadToken().IsKind(tkEscape)) return Fail(UnexpectedEscape, quote);
      AdvanceToNext();
    }
    text += CurrentToken().Value;
  }
  AdvanceToNextIf(quote);
  // The range includes the quotes and escapes, while the text has neither.
  AddText(parameter, Literal, start, text);
  return true;
}

/// The node ends where the current token starts.
void TExpressionParser::AddText(TNode& parent, TExpressionASTNodeType type, TTextPosition start, StringView text) {
  parent.ChildNodes.push_back({{type, {start, CurrentToken().Range.Start}}, String(text)});
}

void TExpressionParser::EatAnyWhiteSpace() { AdvanceToNextIf(tkWhiteSpace); }

bool TExpressionParser::Fail(TExpressionParserErrorType error, TKind closing) {
  ReportError(error, ClosingText(closing));
  return RecoverFromError(closing);
}

bool TExpressionParser::FailForName(const TVariableName& name, TKind closing) {
  // The range runs from the first token of the name, since the current token may be far past it.
  ReportError(UnknownVariableOrObject, {name.Start, CurrentToken().Range.Start}, name.Text);
  return RecoverFromError(closing);
}

/// Parsing stops at an error, unless there is no text to skip: the construct ends here and so does what follows.
bool TExpressionParser::RecoverFromError(TKind closing) {
  const auto isStop = [=](TKind kind) { return kind == closing || kind == tkEOF; };
  // For an unknown X, the text "%X%" stops at its closing sign with the end next, so parsing goes
  // on and closes the reference. In "%X% b" text follows, and parsing ends.
  if (!isStop(CurrentToken().Kind) || !isStop(LookAheadToken().Kind)) return false;
  ++FRecoveries;
  return true;
}

}  // namespace Norvik::Core
