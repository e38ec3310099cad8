#pragma once

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionInterfaces.h"

namespace Norvik::Core {

CZ_ENUM(TCZIfOperator, coEqual, coNotEqual, coLessThan, coLessThanOrEqual, coGreaterThan, coGreaterThanOrEqual,
        coRegExpMatch, coNotRegExpMatch, coIsSubstring, coNotSubstring, coIsCSVMember, coNotCSVMember, coStartsWith,
        coNotStartsWith, coEndsWith, coNotEndsWith);
CZ_ENUM(TCZIfTermJoiner, jwAnd, jwOr);

/// Runs its children when its comparisons hold. A term is one line of each of three lists; where a list is shorter than
/// another, the value is empty or the operator is "=".
class TCZIfThenAction final : public TCZAction, public IDecisionAction {
  CZ_CLASS(TCZIfThenAction, TCZAction)
 public:
  TCZIfThenAction() { ExpandActionLogTitle = false; }

  TStringList LHSValues{u""};
  TStringList RHSValues{u""};
  TCZIfTermJoiner TermJoiner{TCZIfTermJoiner::jwOr};
  bool ShortCircuitEvaluation{true};
  bool ResultInLogTitle{true};

  int GetTermCount() const;
  TCZIfOperator GetOperators(int term) const;
  void SetOperators(int term, TCZIfOperator value);
  void DeleteTerm(int term);

  /// As an operator is stored and shown. An unknown text is "=".
  static StringView GetOperatorString(TCZIfOperator value);
  static TCZIfOperator GetOperatorFromString(StringView text);

  bool TestResult() const override { return FDecision; }
  TCZActionType GetActionType() const override { return TCZActionType::atIfThenAction; }
  String GetFormattedDescription() const override;

 protected:
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;

 private:
  /// Fills `pattern` with each term's two values and its operator, and joins the results.
  String ListTerms(StringView pattern, StringView andWord, StringView orWord) const;
  /// Both answer nothing when a value cannot be expanded.
  std::optional<bool> Evaluate();
  std::optional<bool> EvaluateTerm(int term);
  /// The value of a date variable that `text` is a lone reference to.
  std::optional<TDateTime> ReferencedDate(StringView text) const;
  String Shown(StringView value);

  TStringList FOperators{u"="};
  std::atomic<bool> FDecision{false};
};

}  // namespace Norvik::Core
