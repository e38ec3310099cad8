/*
 * Decides from a list of comparisons whether the child actions run. Execute logs the expression,
 * then Evaluate walks the terms, and EvaluateTerm expands both sides of a term and applies the
 * test that the operator table gives. The answer lands in FDecision, which GetNextActionSource
 * reads afterwards to let the run into the children or send it back to the parent. A term is
 * spread over three lists that may differ in length, so single lines are read and written through
 * LineOf and PutLine.
 */
#include "Core/FlowControlActions/IfThenAction.h"

#include <algorithm>

#include "Core/Actions/ActionContext.h"
#include "Core/FlowControlActions/Operands.h"
#include "Core/FlowControlActions/Registration.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

bool MatchesPattern(StringView text, StringView pattern) {
  try {
    // Case is ignored. A bad pattern becomes an Exception that quotes it.
    return RegEx::IsMatch(text, pattern, {RegExOption::IgnoreCase});
  } catch (const ERegularExpressionError& error) {
    throw Exception(Format(u"Could not evaluate expression \"%s\" : %s", pattern, error.Message()));
  }
}

// An empty left side is in nothing, so "is not in" holds for it.
bool IsIn(StringView part, StringView text) { return !part.empty() && Contains(text, part); }

bool IsInCsv(StringView entry, StringView list) {
  // Each comma splits, quoted or not: a,b written inside quotes still makes two entries.
  return TStringList::FromText(ReplaceAll(list, u",", LineBreak)).Contains(entry);
}

/// An operator tests either the order of its two values, or their texts.
struct TOperator {
  // Also the stored form: SetOperators writes it and GetOperatorFromString looks it up, so after a
  // change of text the stored operators read as "=" unless OldText keeps the former one.
  StringView Text;
  // Partial, as floating point values can be unordered; then only the test of "<>" holds.
  bool (*TestOrder)(std::partial_ordering order) = nullptr;
  bool (*TestTexts)(StringView left, StringView right) = nullptr;
  bool IsNegated{false};
  /// As older files spell it.
  StringView OldText;
};

/// In the order of `TCZIfOperator`.
constexpr TOperator Operators[] = {
    {u"=", [](std::partial_ordering order) { return order == 0; }},
    {u"<>", [](std::partial_ordering order) { return order != 0; }},
    {u"<", [](std::partial_ordering order) { return order < 0; }},
    {u"<=", [](std::partial_ordering order) { return order <= 0; }},
    {u">", [](std::partial_ordering order) { return order > 0; }},
    {u">=", [](std::partial_ordering order) { return order >= 0; }},
    {.Text = u"matches Regular Expression", .TestTexts = MatchesPattern, .OldText = u"matches RegExp"},
    {.Text = u"does not match Regular Expression",
     .TestTexts = MatchesPattern,
     .IsNegated = true,
     .OldText = u"does not match RegExp"},
    {.Text = u"is in", .TestTexts = IsIn},
    {.Text = u"is not in", .TestTexts = IsIn, .IsNegated = true},
    {.Text = u"is in CSV", .TestTexts = IsInCsv},
    {.Text = u"is not in CSV", .TestTexts = IsInCsv, .IsNegated = true},
    {.Text = u"starts with", .TestTexts = StartsWithText},
    {.Text = u"does not start with", .TestTexts = StartsWithText, .IsNegated = true},
    {.Text = u"ends with", .TestTexts = EndsWithText},
    {.Text = u"does not end with", .TestTexts = EndsWithText, .IsNegated = true},
};
// The enum value is the index into the table. This catches a missing entry, but not two that have
// changed places.
static_assert(std::size(Operators) == static_cast<size_t>(TCZIfOperator::coNotEndsWith) + 1);

struct TComparison {
  StringView TypeName;
  std::partial_ordering Order;
};

/// As the first type that both texts spell.
TComparison Compare(StringView left, StringView right) {
  // Both sides must fit a type: "10" and "9" compare as integers, so 10 is greater; "10" and "9.5"
  // compare as floating point, and "10" and "abc" as strings. Integers come first because large
  // ones, such as 9007199254740993 and 9007199254740992, would be equal in a 64-bit float.
  if (const auto a = TryDecimalInteger(left), b = TryDecimalInteger(right); a && b) return {u"integer", *a <=> *b};
  if (const auto a = TryStrToFloat(left), b = TryStrToFloat(right); a && b) return {u"floating point", *a <=> *b};
  if (const auto a = TryBooleanWord(left), b = TryBooleanWord(right); a && b) return {u"boolean", *a <=> *b};
  return {u"string", CompareAsciiText(left, right) <=> 0};
}

StringView LineOf(const TStringList& list, int index) { return index < list.Count() ? list[index] : StringView(); }

// Pads the list up to the index: writing at index 3 of a list with one line adds three fillers,
// and the last is overwritten.
void PutLine(TStringList& list, int index, StringView line, StringView filler = {}) {
  while (list.Count() <= index) list.Add(filler);
  list.Put(index, line);
}

}  // namespace

void TCZIfThenAction::Describe(TClassBuilder<TCZIfThenAction>& self) {
  using T = TCZIfThenAction;
  const auto storage = [&](StringView name, TStringList T::*list) {
    self.Property(
            name, [=](T& action) { return (action.*list).GetText(); },
            [=](T& action, const String& text) { (action.*list).SetText(text); })
        .Hidden();
  };
  // Shows the first line of a list as a value of its own. It is not stored, since the storage
  // strings already hold the whole list.
  const auto firstLine = [&](StringView name, TStringList T::*list) {
    self.Property(
            name, [=](T& action) { return String(LineOf(action.*list, 0)); },
            [=](T& action, const String& text) { PutLine(action.*list, 0, text); })
        .NotStored();
  };

  self.StoredAs(u"action.ifthen").Action({.Name = u"If .. Then", .HelpTopic = 2900, .QuickHelp = u"IfThenAction.html"});
  storage(u"OperatorsStorageString", &T::FOperators);
  storage(u"LHSStorageString", &T::LHSValues);
  storage(u"RHSStorageString", &T::RHSValues);
  CZ_PROPERTY(self, LHSValues).ReadOnly();
  CZ_PROPERTY(self, RHSValues).ReadOnly();
  self.Property(
          u"Operator", [](T& action) { return action.GetOperators(0); },
          [](T& action, TCZIfOperator value) { action.SetOperators(0, value); })
      .NotStored();
  firstLine(u"Value1", &T::LHSValues);
  firstLine(u"Value2", &T::RHSValues);
  CZ_PROPERTIES(self, TermJoiner, ShortCircuitEvaluation, ResultInLogTitle);
}

StringView TCZIfThenAction::GetOperatorString(TCZIfOperator value) { return Operators[static_cast<int>(value)].Text; }

TCZIfOperator TCZIfThenAction::GetOperatorFromString(StringView text) {
  text = TrimmedView(text);
  // An empty text also ends as "=": the first entry has no OldText, and two empty texts are equal.
  const auto found =
      std::ranges::find_if(Operators, [&](const TOperator& each) { return text == each.Text || text == each.OldText; });
  return found == std::end(Operators) ? TCZIfOperator::coEqual : static_cast<TCZIfOperator>(found - Operators);
}

int TCZIfThenAction::GetTermCount() const {
  return std::max({LHSValues.Count(), RHSValues.Count(), FOperators.Count()});
}

TCZIfOperator TCZIfThenAction::GetOperators(int term) const { return GetOperatorFromString(LineOf(FOperators, term)); }

void TCZIfThenAction::SetOperators(int term, TCZIfOperator value) {
  PutLine(FOperators, term, GetOperatorString(value), u"=");
}

void TCZIfThenAction::DeleteTerm(int term) {
  for (TStringList* list : {&LHSValues, &RHSValues, &FOperators}) {
    if (term < list->Count()) list->Delete(term);
  }
}

String TCZIfThenAction::ListTerms(StringView pattern, StringView andWord, StringView orWord) const {
  String text;
  for (int term = 0; term < GetTermCount(); ++term) {
    if (term > 0) text += TermJoiner == TCZIfTermJoiner::jwAnd ? andWord : orWord;
    text += Format(pattern, LineOf(LHSValues, term), GetOperatorString(GetOperators(term)), LineOf(RHSValues, term));
  }
  return text;
}

String TCZIfThenAction::GetFormattedDescription() const {
  return u"If" + ListTerms(u" [%s] %s [%s]", u"  and ", u"  or ");
}

bool TCZIfThenAction::Execute() {
  // Cleared first, so that a run that fails before a decision does not enter the children on an
  // older one.
  FDecision = false;
  if (GetTermCount() == 0) return Fail(u"Error : No terms specified for evaluation.");
  SendMessage(u"Expression:");
  SendMessage(u"     If " + ListTerms(u"( %s %s %s ) ", u"and ", u"or "));
  SendMessage(u"Expanded Values:");
  try {
    const std::optional<bool> holds = Evaluate();
    // No value means that a side could not be expanded, which fails the action; an expression that
    // is merely false does not.
    if (!holds) return false;
    FDecision = *holds;
  } catch (const std::exception& error) {
    return Fail(u"Error : " + ExceptionMessage(error));
  }

  const String result = BoolToStr(FDecision);
  if (ResultInLogTitle)
    GetActionContext()->SendSetActionLogTitleMessage(*this, GetActionLogTitle() + u"  [ " + result + u" ]");
  SendMessage(Format(u"Expression evaluated %s - child actions will be %s", result, FDecision ? u"run" : u"skipped"),
              Success);
  if (!FDecision) SetActionStatus(bsCompletedSkipped);
  return true;
}

std::optional<bool> TCZIfThenAction::Evaluate() {
  // One term with this result settles the whole expression.
  const bool decisive = TermJoiner == TCZIfTermJoiner::jwOr;
  bool isSettled = false;
  // Without ShortCircuitEvaluation the terms after a settled one no longer change the result, but
  // they are still expanded and logged, and can still fail.
  for (int term = 0; term < GetTermCount() && !(isSettled && ShortCircuitEvaluation); ++term) {
    const std::optional<bool> holds = EvaluateTerm(term);
    if (!holds) return std::nullopt;
    isSettled |= *holds == decisive;
  }
  // Or is settled by a true term: false, true ends as true == true, so true. And is settled by a
  // false one: true, true ends as false == false, so true; true, false ends as true == false, so
  // false.
  return isSettled == decisive;
}

std::optional<bool> TCZIfThenAction::EvaluateTerm(int term) {
  const StringView leftText = LineOf(LHSValues, term), rightText = LineOf(RHSValues, term);
  const auto left = TryExpandExpression(Format(u"Term %d left hand value", term + 1), leftText, TIfBlank::Allow);
  if (!left) return std::nullopt;
  const auto right = TryExpandExpression(Format(u"Term %d rigth and value", term + 1), rightText, TIfBlank::Allow);
  if (!right) return std::nullopt;

  const TOperator& test = Operators[static_cast<int>(GetOperators(term))];
  if (test.TestTexts) {
    const bool holds = test.TestTexts(*left, *right) != test.IsNegated;
    SendMessage(Format(u"     \"%s\" %s \"%s\"", Shown(*left), test.Text, Shown(*right)));
    return holds;
  }
  // Looks at the texts as written, not as expanded. The dates themselves are compared only when
  // both sides are a lone date variable; otherwise the expanded texts are.
  const std::optional<TDateTime> leftDate = ReferencedDate(leftText), rightDate = ReferencedDate(rightText);
  const TComparison comparison =
      leftDate && rightDate ? TComparison{u"datetime", leftDate->Days <=> rightDate->Days} : Compare(*left, *right);
  const bool holds = test.TestOrder(comparison.Order);
  SendMessage(Format(u"     %s %s %s  [%s comparison evaluates %s]", Shown(*left), test.Text, Shown(*right),
                     comparison.TypeName, holds ? u"true" : u"false"));
  return holds;
}

std::optional<TDateTime> TCZIfThenAction::ReferencedDate(StringView text) const {
  const std::optional<StringView> name = LoneReference(text);
  if (!name || GetVariableType(*name) != TVariableType::btDateTime) return std::nullopt;
  return GetVariableValue(*name).AsDateTime();
}

String TCZIfThenAction::Shown(StringView value) {
  // Masked before it is cut, so that a secret is still whole when the mask looks for it. A text of
  // 33 characters is shown in full; one of 34 becomes 30 and three dots.
  const String masked = MaskSecrets(value);
  return masked.size() > 33 ? masked.substr(0, 30) + u"..." : masked;
}

void TCZIfThenAction::GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) {
  if (!FDecision) next = TCZNextAction::naDelegateToParent;
}

const TClassInfo& IfThenAction() { return TCZIfThenAction::Class(); }

}  // namespace Norvik::Core
