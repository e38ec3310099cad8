/*
 * Turns tokens into expression trees by recursive descent, with operator levels taken from a
 * table. ParseChain reads operands joined by operators, ParseOperand handles prefixes and
 * literals, and ParsePath reads a name or root followed by members and argument lists. The methods
 * share one position in the token list, which moves forward except where FinishCall steps back to
 * read parentheses again. Names become slot numbers in the code object while they are read, so
 * parsing also changes that object.
 */
#include "Platform/VBScript/ExpressionParser.h"

namespace Norvik::VBScript {
namespace {

using enum TExpression::TKind;
using enum TOperator;

// The 257th level that is open at the same time fails.
constexpr int MaxNesting = 256;

/// A higher level binds more tightly.
struct TOperatorRow {
  StringView Text;
  TOperator Operator;
  int Level;
};

// Must equal the level of the comparison rows below, because `Not` uses it to take a whole
// comparison as its operand.
constexpr int ComparisonLevel = 6;
// Whole tokens are compared, so it does no harm that `<` stands before `<=`.
constexpr TOperatorRow OperatorRows[] = {{u"Imp", Imp, 1},
                                         {u"Eqv", Eqv, 2},
                                         {u"Xor", Xor, 3},
                                         {u"Or", Or, 4},
                                         {u"And", And, 5},
                                         {u"=", Equal, 6},
                                         {u"<>", NotEqual, 6},
                                         {u"><", NotEqual, 6},
                                         {u"<", Less, 6},
                                         {u"<=", LessOrEqual, 6},
                                         {u"=<", LessOrEqual, 6},
                                         {u">", Greater, 6},
                                         {u">=", GreaterOrEqual, 6},
                                         {u"=>", GreaterOrEqual, 6},
                                         {u"Is", Is, 6},
                                         {u"&", Concatenate, 7},
                                         {u"+", Add, 8},
                                         {u"-", Subtract, 8},
                                         {u"Mod", Mod, 9},
                                         {u"\\", IntegerDivide, 10},
                                         {u"*", Multiply, 11},
                                         {u"/", Divide, 11},
                                         {u"^", Power, 12}};

// Asked only about plain words. A name in brackets skips this test, so `[Next]` can name a
// variable.
bool IsReserved(StringView word) {
  static const TTextSet& words =
      *new TTextSet{u"And",      u"ByRef",   u"ByVal",  u"Call",  u"Case",    u"Class",  u"Const", u"Dim",    u"Do",
                    u"Each",     u"Else",    u"ElseIf", u"Empty", u"End",     u"Eqv",    u"Exit",  u"False",  u"For",
                    u"Function", u"GoTo",    u"If",     u"Imp",   u"In",      u"Is",     u"Let",   u"Loop",   u"Me",
                    u"Mod",      u"New",     u"Next",   u"Not",   u"Nothing", u"Null",   u"On",    u"Option", u"Or",
                    u"Preserve", u"Private", u"Public", u"ReDim", u"Resume",  u"Select", u"Set",   u"Stop",   u"Sub",
                    u"Then",     u"To",      u"True",   u"Until", u"Wend",    u"While",  u"With",  u"Xor"};
  return words.contains(word);
}

TExpression Wrap(TExpression::TKind kind, TExpression operand) {
  TExpression result{.Kind = kind};
  result.Operands.push_back(std::move(operand));
  return result;
}

}  // namespace

// There are two separate limits. Too many levels give a compile error with a position, while a
// stack that is nearly used up gives runtime error 28, however few levels this parser has open.
TExpressionParser::TNesting::TNesting(TExpressionParser& parser) : FParser(parser) {
  if (++parser.FDepth > MaxNesting) parser.Fail(TError::NestedTooDeeply);
  // `Eval` compiles on a stack that is in use.
  if (parser.FStack.IsReached()) Raise(TError::OutOfStackSpace);
}

// The reference stays valid as long as the parser, whose token list is constant. At the end Peek
// keeps giving the last token, so taking too many does not run off the list.
const TToken& TExpressionParser::Take() {
  const TToken& token = Peek();
  ++FPosition;
  return token;
}

// The kind is tested as well as the text, so a string literal "(" or a name `[Not]` is not
// mistaken for syntax.
bool TExpressionParser::At(StringView text, size_t ahead) const {
  const TToken& token = Peek(ahead);
  return (token.Kind == TToken::TKind::Word || token.Kind == TToken::TKind::Symbol) && SameText(token.Text, text);
}

bool TExpressionParser::Accept(StringView text) {
  const bool isThere = At(text);
  FPosition += isThere;
  return isThere;
}

void TExpressionParser::Expect(StringView text, TError error) {
  if (!Accept(text)) Fail(error);
}

bool TExpressionParser::AtName() const {
  return Peek().Kind == TToken::TKind::BracketedName ||
         (Peek().Kind == TToken::TKind::Word && !IsReserved(Peek().Text));
}

StringView TExpressionParser::TakeName() {
  if (!AtName()) Fail(TError::ExpectedIdentifier);
  return Take().Text;
}

// A new name gets the index that it is about to have in Names, so the two containers must grow
// together here. A known name keeps its slot.
size_t TExpressionParser::SlotOf(StringView name) {
  const auto [entry, isNew] = FCode->Slots.try_emplace(String(name), FCode->Names.size());
  if (isNew) FCode->Names.emplace_back(name);
  return entry->second;
}

// The first step is the name itself, so the arguments of `a(1)` belong to step 0 and not to a step
// of their own.
TExpression TExpressionParser::ParseName() {
  const StringView name = TakeName();
  return {.Kind = Name, .Slot = SlotOf(name), .Steps = {{.Member = String(name)}}};
}

// In `a * b + c` the right operand of `*` stops before `+`, and one flat chain, worked out from
// the left, holds both operators. In `a + b * c` the right operand of `+` is a chain of its own,
// `b * c`.
TExpression TExpressionParser::ParseChain(int lowestLevel) {
  const TNesting nesting(*this);
  TExpression chain = Wrap(Chain, ParseOperand());
  for (;;) {
    const auto* row = std::ranges::find_if(OperatorRows, [&](const TOperatorRow& each) { return At(each.Text); });
    if (row == std::end(OperatorRows) || row->Level < lowestLevel) break;
    Take();
    chain.Operators.push_back(row->Operator);
    // One level higher keeps operators of equal level out of the right operand, so `2 ^ 3 ^ 2` is
    // (2 ^ 3) ^ 2, or 64.
    chain.Operands.push_back(ParseChain(row->Level + 1));
  }
  // A lone operand is returned without its chain. Otherwise a bare name could not be recognised
  // for passing by reference, nor a literal as a literal.
  return std::move(chain.Operators.empty() ? chain.Operands[0] : chain);
}

TExpression TExpressionParser::ParseOperand() {
  // `Not a = b And c` means `(Not (a = b)) And c`, since `And` lies below the comparison level.
  if (Accept(u"Not")) return Wrap(TExpression::TKind::Not, ParseChain(ComparisonLevel));
  // A sign binds more tightly than `^`: `-3 ^ 2` is 9.
  if (Accept(u"+")) {
    // A row of signs recurses without passing through ParseChain, so it has to be counted here.
    // The wrapping makes `+x` a value and no longer a variable that can be passed by reference.
    const TNesting nesting(*this);
    return Wrap(Parenthesised, ParseOperand());
  }
  if (Accept(u"-")) {
    const TNesting nesting(*this);
    TExpression operand = ParseOperand();
    // `-3` becomes a literal itself. Anything else, such as a string literal, is negated when the
    // code runs.
    const bool isNumber = operand.Kind == Literal && (operand.Value.IsInteger() || operand.Value.IsFloat());
    return isNumber ? TExpression{.Value = VBScript::Negate(operand.Value)}
                    : Wrap(TExpression::TKind::Negate, std::move(operand));
  }
  if (std::optional<Variant> value = ParseLiteral()) return {.Value = std::move(*value)};
  if (Accept(u"New")) return {.Kind = TExpression::TKind::New, .Value = TakeName()};
  return ParsePath(false);
}

// Test the optional and not the value in it: `Empty` gives an optional that holds an empty
// Variant, and only nullopt means that no token was taken.
std::optional<Variant> TExpressionParser::ParseLiteral() {
  if (Peek().Kind == TToken::TKind::Literal) return Take().Value;
  if (Accept(u"True")) return true;
  if (Accept(u"False")) return false;
  if (Accept(u"Empty")) return Variant();
  if (Accept(u"Null")) return Variant::Null();
  if (Accept(u"Nothing")) return Nothing();
  return std::nullopt;
}

TExpression TExpressionParser::ParseRoot() {
  if (Accept(u"Me")) return {.Kind = Me};
  // The dot is left in place, because ParsePath reads it as the start of the first step.
  if (At(u".")) return {.Kind = With};
  if (!Accept(u"(")) Fail(AtLineEnd() ? TError::ExpectedExpression : TError::Syntax);
  TExpression inner = ParseExpression();
  Expect(u")", TError::ExpectedClosing);
  // The parentheses around anything but a literal stay in the tree, so that `(x)` is passed by
  // value.
  return inner.Kind == Literal ? std::move(inner) : Wrap(Parenthesised, std::move(inner));
}

TExpression TExpressionParser::ParsePath(bool isTarget) {
  TExpression path = AtName() ? ParseName() : Wrap(Path, ParseRoot());
  // `(f)(x)` calls f.
  if (path.Kind == Path && At(u"(")) {
    const TExpression* inner = &path.Operands[0];
    while (inner->Kind == Parenthesised) inner = &inner->Operands[0];
    // The copy is made first because `inner` lies inside `path`, which the assignment overwrites.
    if (inner->IsBareName()) path = TExpression(*inner);
  }
  for (;;) {
    // In `Show .Title` the dot after the blank begins an argument. At the start of a target there
    // is no step yet, so a dot is taken even after a blank.
    if (At(u".") && !(isTarget && Peek().FollowsBlank && !path.Steps.empty())) {
      Take();
      if (Peek().Kind > TToken::TKind::BracketedName) Fail(TError::ExpectedIdentifier);
      path.Steps.push_back({.Member = String(Take().Text)});
    } else if (const size_t opening = FPosition; Accept(u"(")) {
      // `a(1)(2)` gives two steps: `a` with 1, then a nameless one with 2.
      if (path.Steps.empty() || path.Steps.back().HasArguments) path.Steps.emplace_back();
      path.Steps.back().HasArguments = true;
      path.Steps.back().Arguments = ParseArguments();
      Expect(u")", TError::ExpectedClosing);
      // Set after the arguments are read, because calls inside them store their own opening here.
      FLastOpening = opening;
    } else {
      break;
    }
  }
  if (path.Steps.empty()) return std::move(path.Operands[0]);
  // `f(1) = 2` writes and does not call, so a target before "=" keeps its slot.
  if (!(isTarget && At(u"="))) MarkRecursion(path);
  return path;
}

std::vector<TExpression> TExpressionParser::ParseArguments() {
  std::vector<TExpression> arguments;
  if (At(u")") || AtStatementEnd()) return arguments;
  do {
    // `f(a, , b)` passes an omitted value in the middle. After a last comma an expression is
    // required, so `f(a, )` fails.
    arguments.push_back(At(u",") ? TExpression{.Value = Omitted()} : ParseExpression());
  } while (Accept(u","));
  return arguments;
}

// ParseTarget has already read a parenthesis after the name as an argument list. `Show(1, 2)` is
// therefore refused here, `Show()` is complete, and `Show (x)` is read again, which makes `(x)` a
// parenthesised value.
void TExpressionParser::FinishCall(TExpression& target) {
  if (target.Steps.empty()) Fail(TError::ExpectedStatement);
  TStep& step = target.Steps.back();
  if (step.HasArguments) {
    if (step.Arguments.size() > 1) Fail(TError::ParenthesesInSubCall);
    if (step.Arguments.empty()) return;
    // The parentheses belong to the first argument, as in `Echo (a + b) * 2, c`.
    FPosition = FLastOpening;
  }
  step.HasArguments = true;
  step.Arguments = ParseArguments();
  // For `f 1` this is the first time that the target has arguments. A target marked before has a
  // different slot by now and is left alone.
  MarkRecursion(target);
}

/// In a function, its name is the result, unless it is called. The call gets a second slot of that name.
void TExpressionParser::MarkRecursion(TExpression& call) {
  if (call.Kind != Name || !FProcedure || call.Slot != FProcedure->ResultSlot || !call.Steps[0].HasArguments) return;
  // The new slot is not entered in Slots, so later uses of the plain name still find the result.
  call.Slot = FCode->Names.size();
  FCode->Names.push_back(FProcedure->Name);
}

}  // namespace Norvik::VBScript
