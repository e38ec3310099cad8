/*
 * Checks how actions follow one another, how they move between sibling lists, where they look up
 * variables and how an iterator drives its children. The navigation and moving tests only inspect
 * the tree, while the iterator tests call RunAll and judge the run by a trace, execution counts,
 * status texts or the log entries in Context. TCounter gives those tests a loop with a chosen
 * number of passes.
 */
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/Variables/VariableNamespace.h"
#include "Support/ActionDriver.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using enum TCZActionStatus;
using testing::ElementsAre;

// Enabled, yet navigation must pass over it because of the type it reports.
class TNoteAction final : public TCZAction {
 public:
  TCZActionType GetActionType() const override { return TCZActionType::atCommentAction; }
};

/// Counts how often it is asked what follows its children.
class TSteeringAction final : public TFunctionAction {
 public:
  // When unset, the choice that navigation made stands.
  std::optional<TCZNextAction> BeforeChildren;
  int AskedAfterChildren{0};

 protected:
  // After the children it only counts and leaves next as it was; in any other state
  // BeforeChildren, if set, replaces next.
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override {
    if (state == TCZNextActionSourceState::nsAfterChildren) {
      ++AskedAfterChildren;
    } else {
      next = BeforeChildren.value_or(next);
    }
  }
};

using ActionTree = TActionTest;

TEST_F(ActionTree, NavigationPassesOverWhatCannotRun) {
  auto& group = Add();
  auto& a = Add(&group);
  Add(&group).Enabled = false;
  Add<TNoteAction>(&group);
  Add(&group).Filtered = true;
  auto& d = Add(&group);
  auto& inner = Add<TSteeringAction>(&a);
  Add(&a);
  inner.BeforeChildren = TCZNextAction::naParentNextSibling;

  // With the group as first argument the step goes on from a to its next sibling that can run.
  // With the same action twice, as below, its children come first.
  EXPECT_EQ(TActionRunner::GetNextAction(group, a), &d);
  // The steering sends inner to its parent's next sibling, so the second child of a is left out.
  EXPECT_EQ(TActionRunner::GetNextAction(inner, inner), &d);
  EXPECT_EQ(TActionRunner::GetNextAction(a, a), &inner);
  // The children of a skipped action are not entered, so the same call now gives d instead of
  // inner.
  a.SetActionStatus(bsSkipped);
  EXPECT_EQ(TActionRunner::GetNextAction(a, a), &d);
  EXPECT_EQ(TActionRunner::GetNextAction(d, d), nullptr);
}

TEST_F(ActionTree, ChildrenMoveInBothDirections) {
  ICZAction& a = Add();
  ICZAction& b = Add();
  ICZAction& c = Add();
  // The first argument is the one that moves: a, b, c becomes b, a, c.
  Root->MoveChildBefore(a, c);
  EXPECT_THAT(Root->ChildActions(), ElementsAre(&b, &a, &c));
  Root->MoveChildAfter(b, a);
  Root->MoveChildBefore(c, a);
  EXPECT_THAT(Root->ChildActions(), ElementsAre(&c, &a, &b));
  Root->MoveChildAfter(b, c);
  EXPECT_EQ(b.GetNextSibling(), &a);
  // Taking a new parent also removes a from the root's list. The reverse below would put b under
  // its own child, so it throws.
  a.SetParent(&b);
  EXPECT_THAT(Root->ChildActions(), ElementsAre(&c, &b));
  EXPECT_THROW(b.SetParent(&a), EArgumentException);
}

TEST_F(ActionTree, AChildCanBeInTwoLists) {
  Add();
  ICZAction& shared = Add();
  const auto branch = New<TRootAction>();
  branch->AddChildAction(shared);
  // The child is in this list already, so the count stays 2. Its index belongs to the list: 1
  // here, 0 in the branch.
  Root->AddChildAction(shared);
  EXPECT_EQ(Root->GetChildActionCount(), 2);
  EXPECT_EQ(Root->GetChildActionIndexOf(shared), 1);
  EXPECT_EQ(branch->GetChildActionIndexOf(shared), 0);
}

TEST_F(ActionTree, TheRootFallsBackToTheProjectsVariables) {
  const ICZAction& action = Add(&Add());
  auto parameters = New<TVariableNamespace>();
  Root->SetVariableNameSpace(parameters);
  EXPECT_EQ(action.GetVariableNameSpace(), parameters);
  // The root does not keep the namespace alive, so releasing this last reference makes the lookup
  // go on to the project's variables.
  parameters = nullptr;
  EXPECT_EQ(action.GetVariableNameSpace(), Project->GetVariables());
}

class TCounter final : public TCZBaseIterator {
 public:
  int Count{0};

 protected:
  // Runs again on each retry and for each pass of an outer loop, so it sets the count anew each
  // time.
  bool BeforeFirstIteration() override {
    SetIterationCount(Count);
    return true;
  }
  // Iterations are numbered from 1, as the trace "11 12 13" shows.
  Variant GetCurrentValue() override { return GetCurrentIteration(); }
};

class Iterator : public TActionTest {
 protected:
  TCounter& AddCounter(StringView variable, int count, ICZAction* parent = nullptr) {
    Define(variable);
    TCounter& counter = Add<TCounter>(parent);
    counter.CZVariable = variable;
    counter.Count = count;
    return counter;
  }
};

TEST_F(Iterator, AnInnerLoopStartsAnewOnEachPass) {
  TCounter& inner = AddCounter(u"J", 3, &AddCounter(u"I", 2));
  String trace;
  Add(&inner).Work = [&](auto& self) {
    trace += self.ExpandExpression(u"%I%%J% ");
    return true;
  };
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(trace, u"11 12 13 21 22 23 ");
  // The status tells of the last run of the inner loop only: 3, although its child ran 2 x 3 = 6
  // times.
  EXPECT_EQ(inner.GetStatusText(), u"Completed x 3");
}

TEST_F(Iterator, ARetrySetsAFailedLoopUpAgain) {
  TCounter& counter = AddCounter(u"I", 0);
  // Turns a loop of zero passes into a failure. With one retry the log holds failure, warning,
  // failure.
  counter.FailIfNoIterations = true;
  counter.MaxRetryAttempts = 1;
  counter.RetryPauseInterval = 0;
  EXPECT_FALSE(RunAll());
  constexpr StringView failure = u"Error: Failing because there are no iterations to perform.";
  EXPECT_THAT(Context->Entries(), ElementsAre(failure, u"Warning: Retrying action (1 of 1)...", failure));
}

TEST_F(Iterator, WithoutChildrenItCountsAndAsksItsParentOnce) {
  auto& parent = Add<TSteeringAction>();
  AddCounter(u"I", 2, &parent);
  EXPECT_TRUE(RunAll());
  EXPECT_THAT(Context->Entries(), ElementsAre(u"Information: Variable I set to 1", u"Information: Variable I set to 2",
                                              u"Success: No more items found - iteration ended"));
  // The counter makes two passes, but its parent is asked only once, when the whole loop is over.
  EXPECT_EQ(parent.AskedAfterChildren, 1);
}

TEST_F(Iterator, ExitLoopEndsItAfterThePass) {
  TCounter& counter = AddCounter(u"I", 5);
  TFunctionAction& body = Add(&counter);
  body.Work = [&](auto& self) {
    // The first pass goes through. The second calls ExitLoop and still finishes normally, so the
    // body runs 2 times out of 5.
    if (self.Executions < 2) return true;
    EXPECT_EQ(counter.GetStatusText(), u"Iteration 2 of 5");
    counter.ExitLoop();
    return true;
  };
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(body.Executions, 2);
}

TEST_F(Iterator, AFailingEventBeforeAPassFailsTheNextExecution) {
  TCounter& counter = AddCounter(u"I", 2);
  const TFunctionAction& body = Add(&counter);
  // The variable is set to 1 before this event runs, so the log shows that entry although the body
  // is never executed.
  counter.GetScriptByName(u"OnBeforeEachIteration")->SetScript(u"broken");
  EXPECT_FALSE(RunAll());
  EXPECT_EQ(body.Executions, 0);
  const String rule = u"Error: " + String(54, u'-');
  EXPECT_THAT(
      Context->Entries(),
      ElementsAre(u"Information: Variable I set to 1", rule, u"Error: Error in OnBeforeEachIteration : JavaScript",
                  u"Error: Iterator stopped after 1 iterations", rule, u"Error: Script error : "));
}

}  // namespace
}  // namespace Norvik::Testing
