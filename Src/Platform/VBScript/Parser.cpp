/*
 * Turns VBScript text into a TScript and keeps recent results for reuse. Compile looks in the
 * cache for the kind of source and, on a miss, runs TParser, a recursive-descent parser that looks
 * ahead with Peek and At and consumes tokens with Take, Accept and Expect. FCode, FProcedure and
 * FContext say whose body is being filled; ParseProcedure swaps them on entry and puts them back
 * at its end. Declarations gather in FCode, while statements to be run go into the current TBlock.
 * An error leaves by exception, so a half-read script never reaches the cache.
 */
#include "Platform/VBScript/Parser.h"

#include <algorithm>
#include <mutex>

#include "Platform/VBScript/ExpressionParser.h"

namespace Norvik::VBScript {
namespace {

using enum TStatement::TKind;

// True for `s = s & a & b`, where the value starts with the target itself and every operator is
// "&". One other operator in the chain, or a target that is more than a bare name, leaves the
// statement an ordinary Let.
bool IsAppend(const TExpression& target, const TExpression& value) {
  return target.IsBareName() && value.Kind == TExpression::TKind::Chain && value.Operands[0].IsBareName() &&
         value.Operands[0].Slot == target.Slot &&
         std::ranges::all_of(value.Operators, [](TOperator op) { return op == TOperator::Concatenate; });
}

class TParser : private TExpressionParser {
 public:
  TParser(StringView text, TScript& script) : TExpressionParser(text, script.Code), FScript(script) {}

  // "Option Explicit" is taken only here, ahead of the first statement. It must be known before
  // any procedure is read, because ParseProcedure copies IsExplicit from the script.
  void ParseStatements() {
    SkipSeparators();
    while (Accept(u"Option")) {
      Expect(u"Explicit", TError::Syntax);
      FCode->IsExplicit = true;
      EndStatement();
    }
    FScript.Code.Body = ParseBlock();
    // ParseBlock stops in front of any closing keyword without taking it. At the top level nothing
    // is open, so a stray "Next" or "End If" is still the next token here and is refused.
    if (Peek().Kind != TToken::TKind::EndOfText) Fail(TError::ExpectedStatement);
  }

  void ParseValue() {
    SkipSeparators();
    FScript.Value = ParseExpression();
    SkipSeparators();
    if (Peek().Kind != TToken::TKind::EndOfText) Fail(TError::ExpectedEndOfStatement);
  }

 private:
  /// What is known about the code that is being read.
  struct TContext {
    // The names taken so far in the current scope. Declare fails on the second use of one.
    TTextSet Declared;
    /// The keywords that may follow "Exit".
    std::vector<StringView> Exits;
  };

  void SkipSeparators() {
    while (Peek().Kind == TToken::TKind::EndOfLine || At(u":")) Take();
  }

  void EndStatement() {
    if (!AtStatementEnd()) Fail(TError::ExpectedEndOfStatement);
    SkipSeparators();
  }

  // Only looks and takes nothing. The method that opened the block then demands its own closing
  // keyword, so a "Loop" that ends the body of a For is reported there as a missing "Next". The
  // end of the text counts too, so an unclosed block cannot read on forever.
  bool AtBlockEnd() const {
    return Peek().Kind == TToken::TKind::EndOfText || At(u"End") || At(u"Else") || At(u"ElseIf") || At(u"Case") ||
           At(u"Next") || At(u"Loop") || At(u"Wend");
  }

  void ExpectEnd(StringView keyword, TError error) {
    Expect(u"End", TError::ExpectedEnd);
    Expect(keyword, error);
  }

  TBlock ParseBlock() {
    TBlock block;
    for (SkipSeparators(); !AtBlockEnd(); EndStatement()) ParseStatement(block);
    return block;
  }

  /// The statements after "Then" or "Else" on the same line.
  TBlock ParseRestOfLine() {
    TBlock block;
    // Only colons are skipped between these statements. SkipSeparators would also take the line
    // end and pull the following line into the branch.
    for (;;) {
      while (Accept(u":")) {
      }
      if (AtLineEnd() || AtBlockEnd()) return block;
      ParseStatement(block);
      if (!AtStatementEnd()) Fail(TError::ExpectedEndOfStatement);
    }
  }

  // `exit` is the word that may follow "Exit" inside this body. The words pile up with nesting: in
  // a Do within a For both "Exit Do" and "Exit For" are allowed, and after the inner "Loop" only
  // the latter is left.
  TBlock ParseBodyLeftBy(StringView exit) {
    FContext.Exits.push_back(exit);
    TBlock body = ParseBlock();
    FContext.Exits.pop_back();
    return body;
  }

  void ParseStatement(TBlock& block) {
    using TReader = void (TParser::*)(TStatement&);
    // Each reader starts after its keyword, since the search below takes the keyword with Accept
    // when a row matches. Text that matches no row goes to ParseLetOrCall with nothing taken.
    static constexpr std::pair<StringView, TReader> readers[] = {
        {u"If", &TParser::ParseIf},     {u"Select", &TParser::ParseSelect}, {u"For", &TParser::ParseFor},
        {u"Do", &TParser::ParseDo},     {u"While", &TParser::ParseWhile},   {u"With", &TParser::ParseWith},
        {u"Exit", &TParser::ParseExit}, {u"On", &TParser::ParseOnError},    {u"Set", &TParser::ParseSet},
        {u"Call", &TParser::ParseCall}, {u"ReDim", &TParser::ParseReDim},   {u"Erase", &TParser::ParseErase}};

    const TNesting nesting(*this);
    // "Stop" is read and leaves no statement behind. Declarations also end here, as they add to
    // `block` themselves when they need a statement at run time.
    if (Accept(u"Stop") || ParseDeclaration(block)) return;
    // The position is noted before the keyword is taken, so a run-time error points to the start
    // of the statement.
    TStatement statement{.Line = Peek().Line, .Column = Peek().Column};
    const auto* reader = std::ranges::find_if(readers, [&](const auto& row) { return Accept(row.first); });
    (this->*(reader == std::end(readers) ? &TParser::ParseLetOrCall : reader->second))(statement);
    block.push_back(std::move(statement));
  }

  // A statement without a leading keyword. Whether it is a call or an assignment shows only after
  // the target has been read: `a.b(1) = 2` assigns, and without the "=" the same target is
  // completed as a call.
  void ParseLetOrCall(TStatement& statement) {
    if (!AtName() && !At(u".") && !At(u"Me")) Fail(TError::ExpectedStatement);
    std::vector<TExpression>& parts = statement.Expressions;
    parts.push_back(ParseTarget());
    if (!At(u"=")) return FinishCall(parts[0]);
    ParseAssignedValue(statement);
    statement.Kind = IsAppend(parts[0], parts[1]) ? Append : Let;
  }

  void ParseSet(TStatement& statement) {
    statement.Kind = Set;
    statement.Expressions.push_back(ParseTarget());
    ParseAssignedValue(statement);
  }

  // Expects the target in Expressions[0] and puts the value in Expressions[1], the places where
  // the interpreter looks for them. ParseFor uses it as well, for the counter and its start value.
  void ParseAssignedValue(TStatement& statement) {
    if (statement.Expressions[0].Steps.empty()) Fail(TError::ExpectedIdentifier);
    Expect(u"=", TError::ExpectedEquals);
    statement.Expressions.push_back(ParseExpression());
  }

  void ParseCall(TStatement& statement) {
    statement.Expressions.push_back(ParseTarget());
    TExpression& call = statement.Expressions[0];
    if (!AtStatementEnd()) Fail(TError::ExpectedEndOfStatement);
    // `Call f(1)` has its arguments already from ParseTarget. `Call f` has none, and FinishCall
    // completes it as it does a plain call statement.
    if (call.Steps.empty() || !call.Steps.back().HasArguments) FinishCall(call);
  }

  void ParseReDim(TStatement& statement) {
    statement.Kind = Accept(u"Preserve") ? ReDimPreserve : ReDim;
    do {
      // This refers to an element of the growing Expressions list, so it must not be used after
      // the next turn has added another array.
      TStep& step = statement.Expressions.emplace_back(ParseName()).Steps[0];
      Expect(u"(", TError::ExpectedOpening);
      step.Arguments = ParseArguments();
      // A ReDim needs at least one bound, so `ReDim a()` is an error, unlike `Dim a()`.
      if (step.Arguments.empty() || step.Arguments.size() > MaxDimensions) Fail(TError::Syntax);
      Expect(u")", TError::ExpectedClosing);
    } while (Accept(u","));
  }

  void ParseErase(TStatement& statement) {
    statement.Kind = Erase;
    do {
      statement.Expressions.push_back(ParseName());
    } while (Accept(u","));
  }

  // The returned reference points into Branches and holds only until another branch is added to
  // the same statement. Nested statements have their own lists and do not disturb it.
  TBranch& AddBranch(TStatement& statement) {
    return statement.Branches.emplace_back(TBranch{Peek().Line, Peek().Column});
  }

  TBranch& ParseCondition(TStatement& statement) {
    TBranch& branch = AddBranch(statement);
    branch.Tests.push_back(ParseExpression());
    Expect(u"Then", TError::ExpectedThen);
    return branch;
  }

  void ParseIf(TStatement& statement) {
    statement.Kind = If;
    TBranch& first = ParseCondition(statement);
    // Anything after "Then" on the same line makes this the one-line form, which needs no "End
    // If".
    if (!AtLineEnd()) {
      first.Body = ParseRestOfLine();
      // A branch without tests is the Else, and the interpreter runs it without asking for a
      // condition.
      if (Accept(u"Else")) AddBranch(statement).Body = ParseRestOfLine();
      // A closing "End If" after the one-line form is accepted but not required.
      if (At(u"End") && At(u"If", 1)) ExpectEnd(u"If", TError::ExpectedIf);
      return;
    }
    first.Body = ParseBlock();
    while (Accept(u"ElseIf")) {
      TBranch& branch = ParseCondition(statement);
      branch.Body = ParseBlock();
    }
    if (Accept(u"Else")) AddBranch(statement).Body = ParseBlock();
    ExpectEnd(u"If", TError::ExpectedIf);
  }

  void ParseSelect(TStatement& statement) {
    statement.Kind = Select;
    Expect(u"Case", TError::ExpectedCase);
    statement.Expressions.push_back(ParseExpression());
    EndStatement();
    // Between the header and the first "Case" only separators may stand. "End" passes as well, so
    // a Select without any case is valid.
    if (!AtBlockEnd()) Fail(TError::ExpectedCase);
    // The loop stops after "Case Else", which makes it the last branch: a further "Case" is met by
    // ExpectEnd and refused.
    for (bool isElse = false; !isElse && Accept(u"Case");) {
      TBranch& branch = AddBranch(statement);
      // An ordinary case takes at least one test, then one more for each comma: `Case 1, 2` gives
      // two tests, and "Case Else" gives none.
      isElse = Accept(u"Else");
      while (!isElse && (branch.Tests.empty() || Accept(u","))) branch.Tests.push_back(ParseExpression());
      branch.Body = ParseBlock();
    }
    ExpectEnd(u"Select", TError::ExpectedSelect);
  }

  // Leaves the expressions in a fixed order that the interpreter relies on: counter, start, limit
  // and step for a counting loop, or element variable and collection for "For Each".
  void ParseFor(TStatement& statement) {
    std::vector<TExpression>& parts = statement.Expressions;
    statement.Kind = Accept(u"Each") ? ForEach : For;
    statement.Exit = TFlow::ExitFor;
    parts.push_back(ParseName());
    if (statement.Kind == ForEach) {
      Expect(u"In", TError::ExpectedIn);
      parts.push_back(ParseExpression());
    } else {
      ParseAssignedValue(statement);
      Expect(u"To", TError::ExpectedTo);
      parts.push_back(ParseExpression());
      // Without "Step" a literal 1 fills the fourth place, so RunFor need not ask whether a step
      // was written.
      parts.push_back(Accept(u"Step") ? ParseExpression() : TExpression{.Value = int16_t{1}});
    }
    EndStatement();
    statement.Body = ParseBodyLeftBy(u"For");
    // No counter name may follow "Next", because the caller then demands the end of the statement.
    Expect(u"Next", TError::ExpectedNext);
  }

  // Returns false and takes nothing when neither "While" nor "Until" stands here.
  bool ParseLoopCondition(TStatement& statement) {
    statement.IsUntil = Accept(u"Until");
    if (!statement.IsUntil && !Accept(u"While")) return false;
    statement.Expressions.push_back(ParseExpression());
    return true;
  }

  void ParseDo(TStatement& statement) {
    statement.Exit = TFlow::ExitDo;
    const bool testsFirst = ParseLoopCondition(statement);
    EndStatement();
    statement.Body = ParseBodyLeftBy(u"Do");
    Expect(u"Loop", TError::ExpectedLoop);
    // The condition at the bottom is read only if there was none at the top, so `Do While a`
    // closed by `Loop Until b` fails at the end of the statement. A loop with no condition becomes
    // a DoWhile without expressions, which RunDo repeats until something leaves it.
    statement.Kind = !testsFirst && ParseLoopCondition(statement) ? LoopWhile : DoWhile;
  }

  void ParseWhile(TStatement& statement) {
    statement.Kind = DoWhile;
    statement.Expressions.push_back(ParseExpression());
    EndStatement();
    // No exit word is added for this loop. An "Exit Do" in its body is valid only if a Do
    // surrounds it, and then leaves that Do.
    statement.Body = ParseBlock();
    Expect(u"Wend", TError::ExpectedWend);
  }

  void ParseWith(TStatement& statement) {
    statement.Kind = With;
    statement.Expressions.push_back(ParseExpression());
    EndStatement();
    statement.Body = ParseBlock();
    ExpectEnd(u"With", TError::ExpectedWith);
  }

  void ParseExit(TStatement& statement) {
    // At the top level the list is empty, so every "Exit" outside a loop or procedure fails here.
    if (std::ranges::none_of(FContext.Exits, [&](StringView exit) { return At(exit); })) Fail(TError::InvalidExit);
    statement.Kind = Exit;
    // "Sub", "Function" and "Property" all leave the procedure. Which of them fits was settled by
    // the check above.
    statement.Exit = At(u"Do") ? TFlow::ExitDo : At(u"For") ? TFlow::ExitFor : TFlow::ExitProcedure;
    Take();
  }

  void ParseOnError(TStatement& statement) {
    Expect(u"Error", TError::Syntax);
    statement.Kind = Accept(u"Resume") ? ResumeNext : GoToZero;
    if (statement.Kind == ResumeNext) return Expect(u"Next", TError::Syntax);
    Expect(u"GoTo", TError::Syntax);
    // Only the number 0 is accepted after "GoTo"; there are no jumps to labels.
    if (Peek().Value != int16_t{0}) Fail(TError::Syntax);
    Take();
  }

  bool AtProperty() const { return At(u"Property") && (At(u"Get", 1) || At(u"Let", 1) || At(u"Set", 1)); }

  /// False when something else stands here. The fixed arrays among the variables come to be in `block`.
  bool ParseDeclaration(TBlock& block) {
    // These words may not appear inside a procedure, while "Dim" and "Const" may.
    const bool isGlobal = At(u"Public") || At(u"Private") || At(u"Sub") || At(u"Function") || At(u"Class");
    if (isGlobal && FProcedure) Fail(TError::Syntax);
    // The visibility is taken first so that `Public Property Get` is recognised by the next check
    // as well as `Property Get`.
    const bool hasVisibility = Accept(u"Public") || Accept(u"Private");
    if (AtProperty()) Fail(TError::MustBeInClass);
    if (At(u"Sub") || At(u"Function")) {
      const StringView keyword = Take().Text;
      // Must come before ParseProcedure, which takes the name token and switches FCode to the body
      // of the procedure.
      const size_t slot = SlotOf(Peek().Text);
      // A later procedure replaces an earlier one.
      if (FProcedureNames.emplace(Peek().Text).second) Declare();
      FScript.Procedures.emplace_back(slot, ParseProcedure(keyword, SameText(keyword, u"Function")));
    } else if (!hasVisibility && Accept(u"Class")) {
      FScript.Classes.push_back(std::make_shared<const TClass>(ParseClass()));
    } else if (const bool isConstant = Accept(u"Const"); isConstant || hasVisibility || Accept(u"Dim")) {
      // Collects the arrays with fixed bounds. `Dim a(3), b(), c` declares three names, but only
      // `a` goes into this statement, with 3 as a literal argument, because RunDim has to build
      // that array when control reaches it.
      TStatement arrays{.Kind = TStatement::TKind::Dim, .Line = Peek().Line, .Column = Peek().Column};
      do {
        Declare();
        TExpression name = ParseName();
        TDeclaration declaration{.Slot = name.Slot};
        if (isConstant) {
          declaration.Constant = ParseConstant();
        } else if (std::optional<std::vector<int32_t>> bounds = ParseBounds(); bounds && !bounds->empty()) {
          TStep& step = name.Steps[0];
          step.HasArguments = true;
          for (const int32_t bound : *bounds) step.Arguments.push_back({.Value = bound});
          arrays.Expressions.push_back(std::move(name));
        } else {
          // Either no value for a plain variable or an empty list for `b()`, a dynamic array that
          // has no dimensions yet.
          declaration.Bounds = std::move(bounds);
        }
        FCode->Declarations.push_back(std::move(declaration));
      } while (Accept(u","));
      if (!arrays.Expressions.empty()) block.push_back(std::move(arrays));
    } else {
      return false;
    }
    return true;
  }

  /// The name that comes next.
  void Declare() {
    if (!FContext.Declared.emplace(Peek().Text).second) Fail(TError::NameRedefined);
  }

  Variant ParseConstant() {
    Expect(u"=", TError::ExpectedEquals);
    Accept(u"+");
    const TExpression value = ParseExpression();
    // The value has to come out of the expression parser as a literal; a name or a call is
    // refused.
    if (value.Kind != TExpression::TKind::Literal) Fail(TError::ExpectedLiteral);
    return value.Value;
  }

  // Tells three cases apart: no value without parentheses, an empty list for `()`, and the bounds
  // themselves, so `(2, 3)` gives 2 and 3. Each bound must be an integer token, not an expression.
  std::optional<std::vector<int32_t>> ParseBounds() {
    if (!Accept(u"(")) return std::nullopt;
    std::vector<int32_t> bounds;
    while (bounds.empty() ? !At(u")") : Accept(u",")) {
      if (!Peek().Value.IsInteger()) Fail(TError::ExpectedInteger);
      if (bounds.size() == MaxDimensions) Fail(TError::Syntax);
      bounds.push_back(Take().Value.AsInteger());
    }
    Expect(u")", TError::ExpectedClosing);
    return bounds;
  }

  /// From its name on. `keyword` is the one that ends it.
  TProcedure ParseProcedure(StringView keyword, bool hasResult) {
    TProcedure procedure{.Name = String(TakeName())};
    procedure.Code.IsExplicit = FScript.Code.IsExplicit;
    // The procedure gets a scope of its own. Its name is in it from the start, so a parameter or
    // local variable of that name is a redefinition. Exits begins empty, so a loop around the
    // procedure does not permit "Exit For" inside it.
    TContext outer = std::exchange(FContext, {.Declared = {procedure.Name}});
    FCode = &procedure.Code;
    FProcedure = &procedure;
    if (hasResult) procedure.ResultSlot = SlotOf(procedure.Name);
    if (Accept(u"(")) ParseParameters(procedure);
    procedure.Code.Body = ParseBodyLeftBy(keyword);
    ExpectEnd(keyword, SameText(keyword, u"Sub")        ? TError::ExpectedSub
                       : SameText(keyword, u"Function") ? TError::ExpectedFunction
                                                        : TError::ExpectedProperty);
    // FProcedure and FCode point into the local `procedure` and must be reset before it is
    // returned. Null is right for the former, since procedures do not nest.
    FProcedure = nullptr;
    FCode = &FScript.Code;
    FContext = std::move(outer);
    return procedure;
  }

  void ParseParameters(TProcedure& procedure) {
    while (procedure.Parameters.empty() ? !At(u")") : Accept(u",")) {
      // A parameter with neither word is passed by reference.
      const bool isByValue = !Accept(u"ByRef") && Accept(u"ByVal");
      Declare();
      procedure.Parameters.push_back({SlotOf(TakeName()), isByValue});
      // Empty parentheses after a parameter name are accepted and leave no trace.
      if (Accept(u"(")) Expect(u")", TError::ExpectedClosing);
    }
    Expect(u")", TError::ExpectedClosing);
  }

  TClass ParseClass() {
    Declare();
    TClass type{.Name = String(TakeName())};
    for (EndStatement(); !AtBlockEnd(); EndStatement()) ParseMember(type);
    ExpectEnd(u"Class", TError::ExpectedClass);
    return type;
  }

  void ParseMember(TClass& type) {
    const bool saysPublic = Accept(u"Public"), isPrivate = !saysPublic && Accept(u"Private");
    // "Default" is a keyword only in front of a method or property. Otherwise it is left in place,
    // so `Public Default` declares a field of that name.
    const bool isDefault = (At(u"Sub", 1) || At(u"Function", 1) || At(u"Property", 1)) && Accept(u"Default");
    if (isDefault && !saysPublic) Fail(TError::DefaultMustBePublic);
    if (isDefault && !type.DefaultMember.empty()) Fail(TError::SecondDefault);
    if (At(u"Sub") || At(u"Function") || At(u"Property")) return ParseMethod(type, !isPrivate, isDefault);
    if (!saysPublic && !isPrivate) Expect(u"Dim", TError::Syntax);
    do {
      if (type.Members.contains(Peek().Text)) Fail(TError::NameRedefined);
      // The index is taken before the field is added below, so Field, Slot and the position in
      // Fields are the same number.
      type.Members[String(TakeName())] = {.Field = type.Fields.size(), .IsPublicField = !isPrivate};
      type.Fields.push_back({.Slot = type.Fields.size(), .Bounds = ParseBounds()});
    } while (Accept(u","));
  }

  void ParseMethod(TClass& type, bool isPublic, bool isDefault) {
    const bool isProperty = AtProperty(), isSub = At(u"Sub");
    if (At(u"Property") && !isProperty) Fail(TError::ExpectedAccessor);
    const StringView keyword = Take().Text;
    // Chooses the part of the member to fill. Subs and functions are stored as Get, like the
    // reading side of a property.
    const auto accessor = !isProperty || At(u"Get") ? &TClass::TMember::Get
                          : At(u"Let")              ? &TClass::TMember::Let
                                                    : &TClass::TMember::Set;
    const bool writes = accessor != &TClass::TMember::Get;
    if (isDefault && writes) Fail(TError::DefaultMustBeGet);
    if (isProperty) Take();

    const TToken& name = Peek();
    TClass::TMember& member = type.Members[String(name.Text)];
    // The Get, Let and Set of one property share an entry in Members, so finding the name there is
    // no error in itself. A field of that name, or the same accessor again, is.
    if (member.Field || member.*accessor) Fail(TError::NameRedefined);
    // Functions and Property Get have a result; Sub, Let and Set do not.
    TProcedure& procedure = (member.*accessor).emplace(ParseProcedure(keyword, !isSub && !writes));
    procedure.IsPublic = isPublic;
    member.IsMethod = !isProperty;
    if (isDefault) type.DefaultMember = procedure.Name;

    const bool isLifetime = SameText(name.Text, u"Class_Initialize") || SameText(name.Text, u"Class_Terminate");
    // The body has been read by now and the parser stands behind it, so the error is given the
    // position of the name.
    if (isLifetime && !procedure.Parameters.empty())
      RaiseCompileError(TError::LifetimeArguments, name.Line, name.Column);
    // Let and Set receive the assigned value as a parameter and therefore need at least one.
    if (writes && procedure.Parameters.empty())
      RaiseCompileError(TError::AccessorWithoutArgument, name.Line, name.Column);
  }

  TScript& FScript;
  TContext FContext;
  TTextSet FProcedureNames;
};

/// Starts afresh when it is full.
class TScriptCache {
 public:
  // The pointer is copied under the lock, so the caller keeps its script even if another thread
  // empties the cache right after.
  std::shared_ptr<const TScript> Find(const String& text) {
    const std::scoped_lock lock(FMutex);
    const auto* script = FindValue(FScripts, text);
    return script ? *script : nullptr;
  }

  void Add(String text, std::shared_ptr<const TScript> script) {
    // A text longer than the whole budget would empty the cache and still not fit.
    if (text.size() > MaxCharacters) return;
    const std::scoped_lock lock(FMutex);
    if (FScripts.size() == MaxScripts || FCharacters + text.size() > MaxCharacters) {
      FScripts.clear();
      FCharacters = 0;
    }
    // The length has to be counted before the text is moved into the map.
    FCharacters += text.size();
    FScripts.emplace(std::move(text), std::move(script));
  }

 private:
  static constexpr size_t MaxScripts = 512, MaxCharacters = 1'000'000;

  std::mutex FMutex;
  std::unordered_map<String, std::shared_ptr<const TScript>> FScripts;
  size_t FCharacters{0};
};

}  // namespace

std::shared_ptr<const TScript> Compile(StringView text, TSourceKind kind) {
  // The caches are never destroyed, so they can still be used while the process shuts down. There
  // are two because the same text means different things: `a = 1` assigns as a statement and
  // compares as an expression.
  static TScriptCache& statements = *new TScriptCache;
  static TScriptCache& expressions = *new TScriptCache;
  TScriptCache& cache = kind == TSourceKind::Statements ? statements : expressions;

  String key(text);
  // The lock is not held while parsing. Two threads may compile the same new text at once, and
  // each gets a complete script.
  if (std::shared_ptr<const TScript> known = cache.Find(key)) return known;
  const auto script = std::make_shared<TScript>();
  TParser parser(text, *script);
  kind == TSourceKind::Statements ? parser.ParseStatements() : parser.ParseValue();
  cache.Add(std::move(key), script);
  return script;
}

}  // namespace Norvik::VBScript
