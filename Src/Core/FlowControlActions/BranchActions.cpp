// The actions that choose a branch by what stands around them: Else, If Prev Action Failed, Switch and Case.

#include "Core/Actions/ActionInterfaces.h"
#include "Core/FlowControlActions/FlowControlAction.h"
#include "Core/FlowControlActions/Registration.h"
#include "Core/Stepping/BlockStack.h"
#include "Platform/RegEx/RegEx.h"

namespace Norvik::Core {
namespace {

using enum TCZActionType;

class TCZSwitchAction final : public TCZFlowControlAction {
  CZ_CLASS(TCZSwitchAction, TCZFlowControlAction)
 public:
  enum class TTest { Equal, Pattern };

  String SwitchValue;
  bool AllowBlankValue{false};

  /// Whether this is the first case that matches.
  bool TestValue(StringView value, TTest test) {
    if (FCaseFound) return false;
    return FCaseFound = test == TTest::Equal
                            ? CompareAsciiText(FValue, value) == 0
                            : RegEx::IsMatch(FValue, value, {RegExOption::IgnoreCase, RegExOption::MultiLine});
  }
  bool CaseFound() const { return FCaseFound; }

  TCZActionType GetActionType() const override { return atSwitchAction; }
  bool GetIsErrorFatal() const override { return false; }
  String GetFormattedDescription() const override { return u"Switch [" + SwitchValue + u"]"; }

 protected:
  bool Execute() override {
    FCaseFound = false;
    const auto value =
        TryExpandExpression(u"SwitchValue", SwitchValue, AllowBlankValue ? TIfBlank::Allow : TIfBlank::Fail);
    if (!value) return false;
    FValue = *value;
    SendMessage(u"Switch value: " + FValue);
    for (const Ref<ICZAction>& child : ChildActions()) {
      if (!TSet{atCommentAction, atCaseAction, atElseAction}.Contains(child->GetActionType()))
        return Fail(u"Only Case or Else Actions may be child actions of the Switch Action");
    }
    return true;
  }

 private:
  String FValue;
  bool FCaseFound{false};
};

void TCZSwitchAction::Describe(TClassBuilder<TCZSwitchAction>& self) {
  self.StoredAs(u"action.switch").Action({.Name = u"Switch", .HelpTopic = 3020, .QuickHelp = u"SwitchCase.html"});
  self.Section();
  CZ_PROPERTY(self, SwitchValue).Caption(u"Switch Value").Help(u"The value that will be tested against each case");
  CZ_PROPERTY(self, AllowBlankValue);
}

/// Runs its children or skips them, as `Decide` says.
class TBranchAction : public TCZFlowControlAction, public IDecisionAction {
  CZ_CLASS(TBranchAction, TCZFlowControlAction)
 public:
  bool TestResult() const override { return FRunChildren; }

 protected:
  /// Raises when the action is misplaced.
  virtual bool Decide() = 0;

  bool Execute() final {
    FRunChildren = false;
    try {
      FRunChildren = Decide();
    } catch (const std::exception& error) {
      return Fail(u"Error : " + ExceptionMessage(error));
    }
    if (!FRunChildren) SetActionStatus(bsCompletedSkipped);  // which also keeps the children from running
    return true;
  }

 private:
  bool FRunChildren{false};
};

void TBranchAction::Describe(TClassBuilder<TBranchAction>&) {}

class TCZCaseAction final : public TBranchAction {
  CZ_CLASS(TCZCaseAction, TBranchAction)
 public:
  TCZCaseAction() { ExpandActionLogTitle = false; }

  String CaseValue;
  bool UseRegex{false};

  TCZActionType GetActionType() const override { return atCaseAction; }
  String GetFormattedDescription() const override { return u"Case [" + CaseValue + u"]"; }

 protected:
  bool Decide() override {
    using enum TCZSwitchAction::TTest;
    const String value = ExpandExpression(CaseValue);
    const auto owner = GetParent().As<TCZSwitchAction>();
    if (!owner) throw Exception(u"Parent Action not Switch Action!");
    const bool matches = owner->TestValue(value, UseRegex ? Pattern : Equal);
    SendMessage(u"Case [" + value + (matches ? u"] matches" : u"] doesn't match"), matches ? Success : Information);
    return matches;
  }

  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override {
    if (state == TCZNextActionSourceState::nsAfterChildren && TestResult()) next = TCZNextAction::naParentNextSibling;
  }
};

void TCZCaseAction::Describe(TClassBuilder<TCZCaseAction>& self) {
  self.StoredAs(u"action.case").Action({.Name = u"Case", .HelpTopic = 3030, .QuickHelp = u"SwitchCase.html"});
  self.Section();
  CZ_PROPERTY(self, CaseValue).Caption(u"Case Value").Help(u"The value that will be compared with the switch value");
  CZ_PROPERTY(self, UseRegex);
}

class TCZElseAction final : public TBranchAction {
  CZ_CLASS(TCZElseAction, TBranchAction)
 public:
  TCZActionType GetActionType() const override { return atElseAction; }

 protected:
  bool Decide() override {
    if (const auto owner = GetParent().As<TCZSwitchAction>()) {
      if (GetNextSibling()) throw Exception(u"Else must be the last child of Switch!");
      return !owner->CaseFound();
    }
    Ref<ICZAction> test = PrevActiveSibling(*this);
    while (test && test->GetActionType() != atIfThenAction) test = PrevActiveSibling(*test);
    if (const auto decision = test.As<IDecisionAction>()) return !decision->TestResult();
    throw Exception(
        u"Previous Sibling Action must be an \"If Then\" Action, or the Parent Action must be a Switch Action!");
  }
};

void TCZElseAction::Describe(TClassBuilder<TCZElseAction>& self) {
  self.StoredAs(u"action.else").Action({.Name = u"Else", .HelpTopic = 3010, .QuickHelp = u"ElseAction.html"});
}

class TCZIfPrevFailedAction final : public TBranchAction {
  CZ_CLASS(TCZIfPrevFailedAction, TBranchAction)
 public:
  TCZActionType GetActionType() const override { return atIfThenAction; }

 protected:
  bool Decide() override {
    const Ref<ICZAction> previous = PrevActiveSibling(*this);
    if (!previous) throw Exception(u"Action has no Previous Sibling!");
    const bool hasFailed = TSet{bsError, bsErrorIgnored}.Contains(previous->GetActionStatus());
    SendMessage(hasFailed ? u"Previous action failed, child actions will be run"
                          : u"Previous action succeeded, child actions will not be run",
                Success);
    return hasFailed;
  }
};

void TCZIfPrevFailedAction::Describe(TClassBuilder<TCZIfPrevFailedAction>& self) {
  self.StoredAs(u"action.if.prevfailed")
      .Action({.Name = u"If Prev Action Failed", .HelpTopic = 3050, .QuickHelp = u"PrevActionFailed.html"});
}

}  // namespace

const TClassInfo& ElseAction() { return TCZElseAction::Class(); }
const TClassInfo& IfPrevFailedAction() { return TCZIfPrevFailedAction::Class(); }
const TClassInfo& SwitchAction() { return TCZSwitchAction::Class(); }
const TClassInfo& CaseAction() { return TCZCaseAction::Class(); }

}  // namespace Norvik::Core
