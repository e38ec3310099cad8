/*
 * Turns the text of a path into a list of operators by recursive descent, over a view that shrinks
 * from the front as text is read. `Take` and `Expect` skip blanks and then consume what they
 * match, while `At` consumes the blanks alone. The main loop hands each dot or bracket to an
 * operator parser, and a bracket with a filter leads on to terms, comparisons and operands. An
 * operand may itself be a path, for which a second parser runs on its text and carries the filter
 * depth along. Syntax errors leave as exceptions, except those of such an inner path.
 */
#include "Libraries/Yaml/PathSyntax.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Yaml {
namespace {

using enum TFilterOperator;
using TKind = TFilterExpression::TKind;

// Bounds the recursion through `ParseTerm`, so that a long run of `(` or `!` ends in an error and
// does not grow the stack with the input.
constexpr int MaxFilterDepth = 1000;

constexpr StringView MissingName = u"Child operator in YAML path is missing a member name.";
constexpr StringView MissingQuote = u"Missing end quote in YAML path.";
constexpr StringView MissingBracket = u"Missing close bracket (]) in YAML path.";
constexpr StringView MissingParenthesis = u"Missing closing parenthesis in filter expression.";
constexpr StringView InvalidFilter = u"Invalid filter expression in YAML path.";
constexpr StringView InvalidIndex = u"Invalid index in YAML path.";
constexpr StringView InvalidOperand = u"Invalid operand in filter expression.";

// Tried in this order as prefixes, so `>=` and `<=` must stand before `>` and `<`. Otherwise `>=
// 5` would be read as `>` with the operand `= 5`.
constexpr std::pair<StringView, TFilterOperator> Symbols[] = {
    {u"==", foEquals}, {u"!=", foNotEquals}, {u">=", foGreaterEq}, {u"<=", foLessEq},
    {u">", foGreater}, {u"<", foLess},       {u"=~", foRegexMatch}};
// Compared with a whole word and not as prefixes, so their order does not matter.
constexpr std::pair<StringView, TFilterOperator> Words[] = {
    {u"in", foIn}, {u"nin", foNotIn}, {u"contains", foContains}, {u"size", foSize}, {u"empty", foEmpty}};

[[noreturn]] void Fail(StringView message) { throw EYAMLPathError(message); }

// The value has no parent, since it belongs to the filter and not to a document.
TFilterOperand Constant(TYAMLScalar scalar) { return {.Literal = New<TYAMLValue>(nullptr, std::move(scalar))}; }

TFilterOperand BooleanConstant(bool value) { return Constant({TYAMLValueType::vtBoolean, BoolToStr(value)}); }

class TPathParser {
 public:
  TPathParser(StringView expression, int depth) : FRest(expression), FDepth(depth) {}

  TPath Parse() {
    Expect(u"$", u"A YAML path must start with a root ($) operator.");
    TPath path;
    while (!FRest.empty()) {
      if (Take(u"$")) Fail(u"Multiple root operators ($) in YAML path.");
      if (Take(u".")) {
        path.push_back(ParseDotOperator());
      } else {
        Expect(u"[", u"Operator in YAML path must start with dot (.) or bracket ([).");
        path.push_back(ParseBracketOperator());
        Expect(u"]", MissingBracket);
      }
    }
    if (!path.empty() && std::holds_alternative<TRecursiveDescent>(path.back().Step)) {
      Fail(u"Recursive descent operator (..) in YAML path must be followed by another operator.");
    }
    return path;
  }

 private:
  /// Steps over blanks, and tells whether `text` comes next.
  bool At(StringView text) {
    // The blanks stay consumed even when `text` does not follow. `ParseOperand` relies on this
    // when it looks at the front character after its failed tests.
    TakeWhile([](char16_t c) { return c <= u' '; });
    return FRest.starts_with(text);
  }

  bool Take(StringView text) {
    if (!At(text)) return false;
    FRest.remove_prefix(text.size());
    return true;
  }

  void Expect(StringView text, StringView error) {
    if (!Take(text)) Fail(error);
  }

  StringView TakeFirst(size_t count) {
    // `substr` clamps the count, so `npos` takes all that is left. The prefix is removed by the
    // size really taken, because removing more than the view holds is undefined.
    const StringView taken = FRest.substr(0, count);
    FRest.remove_prefix(taken.size());
    return taken;
  }

  StringView TakeWhile(const std::function<bool(char16_t)>& predicate) {
    return TakeFirst(std::ranges::find_if_not(FRest, predicate) - FRest.begin());
  }

  StringView TakeUntilBlankOr(StringView stops) {
    return TakeWhile([&](char16_t c) { return c > u' ' && !IsOneOf(c, stops); });
  }

  bool AtQuote() { return At(u"'") || At(u"\""); }

  /// The text between an opening quote and the next quote of either kind, which is left unread.
  StringView TakeQuotedText() {
    TakeFirst(1);
    const size_t end = FRest.find_first_of(u"'\"");
    if (end == StringView::npos) Fail(MissingQuote);
    return TakeFirst(end);
  }

  std::optional<int> TakeInteger() {
    // The sign is consumed only once a digit is known to follow, so a lone `-` stays unread for
    // the caller to report.
    const bool negative = At(u"-");
    if (FRest.size() <= negative || !IsDigit(FRest[negative])) return std::nullopt;
    TakeFirst(negative);
    // Going through a double lets a number of any length saturate instead of failing: 99999999999
    // becomes 2147483647.
    const double magnitude = TryStrToFloat(TakeWhile(IsDigit)).value_or(HUGE_VAL);
    using TLimits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<double>(negative ? -magnitude : magnitude, TLimits::min(), TLimits::max()));
  }

  TPathOperator ParseDotOperator() {
    if (FRest.empty()) Fail(MissingName);
    // The second dot of a descent starts the operator that follows it.
    if (FRest.front() == u'.') return {TRecursiveDescent()};
    // The search starts at 1, so a name has at least one character. It stops at `$` too, which
    // lets `Parse` report a second root: `$.a.b[0]` gives the names `a` and `b`, then an index.
    if (FRest.front() != u'*') return {TChildName{String(TakeFirst(FRest.find_first_of(u".[$", 1)))}};
    TakeFirst(1);
    return {TWildcard()};
  }

  TPathOperator ParseBracketOperator() {
    if (Take(u"*")) return {TWildcard()};
    if (AtQuote()) return ParseQuotedName();
    if (Take(u"?")) {
      Expect(u"(", InvalidFilter);
      return {ParseParenthesised()};
    }
    const std::optional<int> first = TakeInteger();
    // A number alone does not tell an index from the start of a slice; the character after it
    // does. In `[:3]` there is no number, and the slice starts at 0.
    if (first && (At(u"]") || At(u","))) return {ParseIndexList(*first)};
    Expect(u":", u"Invalid text between brackets in YAML path.");
    return {ParseSlice(first.value_or(0))};
  }

  TPathOperator ParseQuotedName() {
    const StringView quote = FRest.substr(0, 1);
    const StringView name = TakeQuotedText();
    if (name.empty()) Fail(MissingName);
    if (name.starts_with(u'*') && name.size() > 1) Fail(MissingQuote);
    // The text ended at a quote of either kind, so only here is it known whether that quote
    // matches the opening one. A quoted name can therefore contain neither kind.
    Expect(quote, u"Quote mismatch in YAML path.");
    if (name == u"*") return {TWildcard()};
    return {TChildName{String(name)}};
  }

  // Takes the first index already read by the caller. An absent number, as after the comma in
  // `[0,]`, is an error, and repeated indices are kept.
  TIndexList ParseIndexList(std::optional<int> index) {
    TIndexList list;
    for (;; index = TakeInteger()) {
      if (!index) Fail(InvalidIndex);
      if (*index < 0) Fail(u"Negative array index in YAML path not allowed.");
      list.Indices.push_back(*index);
      if (At(u"]")) return list;
      Expect(u",", InvalidIndex);
    }
  }

  TSlice ParseSlice(int start) {
    const std::optional<int> stop = TakeInteger();
    if (!stop && !At(u":") && !At(u"]")) Fail(u"Invalid slice end value in YAML path.");
    std::optional<int> step;
    if (Take(u":")) {
      step = TakeInteger();
      if (!step && !At(u"]")) Fail(u"Invalid slice step value in YAML path.");
      if (At(u":")) Fail(u"Too many slice arguments in YAML path.");
    }
    // A written stop of -1 equals `ToTheEnd`, and a step below 1 is raised to 1. So `[::2]` yields
    // start 0, stop -1, step 2.
    return {start, stop.value_or(TSlice::ToTheEnd), std::max(step.value_or(1), 1)};
  }

  // Called with the opening parenthesis already consumed. `&&` binds tighter than `||`: `a || b &&
  // c` becomes Or(And(a), And(b, c)), and a single term is still wrapped in both levels.
  TFilterExpression ParseParenthesised() {
    TFilterExpression anyOf{TKind::Or};
    do {
      // The reference stays valid through the inner loop because `anyOf.Terms` grows only at the
      // start of a pass.
      TFilterExpression& allOf = anyOf.Terms.emplace_back(TFilterExpression{TKind::And});
      do {
        allOf.Terms.push_back(ParseTerm());
      } while (Take(u"&&"));
    } while (Take(u"||"));
    Expect(u")", MissingParenthesis);
    return anyOf;
  }

  TFilterExpression ParseTerm() {
    // Set up before the increment, so the depth is restored on the error path as well.
    const Finally leave([this] { --FDepth; });
    if (++FDepth > MaxFilterDepth) Fail(InvalidFilter);
    if (Take(u"(")) return ParseParenthesised();
    if (!Take(u"!")) return ParseComparison();
    TFilterExpression negation{TKind::Not};
    // The negation takes a whole term, so `!@.a == 1` negates the comparison and not just `@.a`.
    negation.Terms.push_back(ParseTerm());
    return negation;
  }

  // The end of the text counts as an end too, which leaves the missing parenthesis for
  // `ParseParenthesised` to report.
  bool AtEndOfTerm() { return At(u")") || At(u"&&") || At(u"||") || FRest.empty(); }

  TFilterExpression ParseComparison() {
    TFilterExpression term{.Kind = TKind::Truthiness, .Left = ParseOperand()};
    if (AtEndOfTerm()) return term;
    term.Kind = TKind::Comparison;
    term.Operator = ParseOperator();
    // `empty` may stand without a right operand: `@.tags empty` means `@.tags empty true`.
    term.Right = term.Operator == foEmpty && (AtEndOfTerm() || At(u"]")) ? BooleanConstant(true) : ParseOperand();
    return term;
  }

  TFilterOperator ParseOperator() {
    for (const auto& [symbol, meaning] : Symbols) {
      if (Take(symbol)) return meaning;
    }
    // The word runs to a blank, `)` or `]`, so a blank must separate it from its operand.
    const StringView word = TakeUntilBlankOr(u")]");
    for (const auto& [name, meaning] : Words) {
      if (SameText(word, name)) return meaning;
    }
    Fail(u"Invalid filter operator in YAML path.");
  }

  TFilterOperand ParseOperand() {
    if (At(u"@") || At(u"$")) return ParsePathOperand();
    if (AtQuote()) {
      const StringView text = TakeQuotedText();
      TakeFirst(1);
      return Constant(text);
    }
    // At the end of the text `c` is 0, which passes none of the tests below and ends in the
    // invalid operand error.
    const char16_t c = FRest.empty() ? 0 : FRest.front();
    if (IsDigit(c) || c == u'-') return ParseNumber();
    // An unquoted word with one of these initials must be a boolean, so a string such as `foo`
    // needs quotes. Words with other initials are taken as strings.
    if (IsOneOf(c, u"tTfF")) {
      const StringView word = TakeUntilBlankOr(u")]");
      const std::optional<bool> truth = TryBooleanWord(word);
      if (!truth) Fail(InvalidOperand);
      return BooleanConstant(*truth);
    }
    if (!IsAsciiLetter(c) && c != u'_') Fail(InvalidOperand);
    return Constant(TakeWhile([](char16_t each) { return IsLetter(each) || IsDigit(each) || each == u'_'; }));
  }

  TFilterOperand ParsePathOperand() {
    TFilterOperand operand{.StartsAtRoot = TakeFirst(1) == u"$"};
    if (!FRest.starts_with(u'.')) return operand;
    // The inner parser expects a root, so `@.price` is handed over as `$.price`; `StartsAtRoot`
    // keeps the difference. The string must outlive the parse, because the parser only views it.
    const String path = u"$" + TakeUntilBlankOr(u")&|=!<>");
    try {
      operand.Path = TPathParser(path, FDepth).Parse();
    } catch (const EYAMLPathError&) {
      return Constant({});  // a bad path finds nothing
    }
    return operand;
  }

  TFilterOperand ParseNumber() {
    const StringView text = TakeWhile([](char16_t c) { return IsDigit(c) || IsOneOf(c, u".eE+-"); });
    if (const std::optional<int64_t> integer = TryStrToInt64(text)) return Constant(*integer);
    const std::optional<double> number = TryStrToFloat(text);
    // A number that is no 64-bit integer must have a point: `1.5e3` is accepted, `1e5` is not.
    if (!number || !Contains(text, u".")) Fail(InvalidOperand);
    // Whole numbers become integers, so `10.0` gives the constant 10. The bound of 2^63 keeps the
    // cast within the range of `int64_t`, outside which it is undefined.
    const bool isWhole = std::trunc(*number) == *number && std::abs(*number) < 0x1p63;
    return isWhole ? Constant(static_cast<int64_t>(*number)) : Constant(*number);
  }

  StringView FRest;
  int FDepth;
};

}  // namespace

TPath ParsePath(StringView expression) { return TPathParser(expression, 0).Parse(); }

}  // namespace Norvik::Yaml
