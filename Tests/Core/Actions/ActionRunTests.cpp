/*
 * Drives actions through whole runs and checks when an attempt is repeated, how a pause ends and
 * what a request to stop or terminate does. Most tests use Run. One calls StartAction, DoExecute
 * and EndAction in that order to look between the steps. Requests during a pause come from a
 * second thread, which holds back until the run is waiting.
 */
#include <functional>
#include <thread>

#include "Core/Actions/ActionRunner.h"
#include "Platform/Kernel/Event.h"
#include "Support/ActionDriver.h"
#include "Support/TestClock.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using enum TCZActionStatus;
using testing::ElementsAre;

class ActionRun : public TActionTest {
 protected:
  // The work fails without a message, so what is logged comes from the runner. The retries do not
  // include the first attempt: 2 allows three executions.
  TFunctionAction& AddFailing(uint32_t retries) {
    TFunctionAction& action = Add();
    action.Work = [](auto&) { return false; };
    action.MaxRetryAttempts = retries;
    action.RetryPauseInterval = 0;
    return action;
  }

  /// Runs the action, and makes the request from another thread once the action waits.
  bool RunAndRequest(ICZAction& action, const std::function<void(ICZAction&)>& request) {
    // Declared before the thread, so it is destroyed after the thread has been joined and the
    // stepper does not use a dead clock.
    TTestClock clock;
    const std::jthread stepper([&] {
      // A request sent before the run has begun would be ignored, so the thread holds back until
      // the action is in its pause.
      clock.AwaitWaiter();
      request(action);
    });
    return Run(action);
  }
};

// The error count adds up over the three attempts, while the error text holds "no" once.
TEST_F(ActionRun, RetriesUntilTheAttemptsAreUsedUp) {
  TFunctionAction& action = AddFailing(2);
  action.Work = [](auto&) -> bool { throw EFailAction(u"no"); };
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(Context->Entries(), ElementsAre(u"Error: no", u"Warning: Retrying action (1 of 2)...", u"Error: no",
                                              u"Warning: Retrying action (2 of 2)...", u"Error: no"));
  EXPECT_EQ(action.GetActionStatus(), bsError);
  EXPECT_EQ(action.GetErrorCount(), 3);
  EXPECT_EQ(action.GetErrors(), u"no");
}

// Two retries and an ignored failure are both allowed here, yet the foreign exception ends the run
// at once with a failure.
TEST_F(ActionRun, AnUnexpectedExceptionIsNeitherRetriedNorIgnored) {
  TFunctionAction& action = AddFailing(2);
  action.SetIgnoreFailure(true);
  action.Work = [](auto&) -> bool { throw std::runtime_error("boom"); };
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(Context->Entries(),
              ElementsAre(u"Error: An Unhandled Exception occured in Action : Function", u"Error: boom"));
  EXPECT_EQ(action.GetActionStatus(), bsError);
}

TEST_F(ActionRun, StopAndTerminateEndTheRetryPause) {
  for (const auto request : {&ICZAction::TerminateAction, &ICZAction::StopSignalled}) {
    TFunctionAction& action = AddFailing(2);
    action.RetryPauseInterval = 60'000;
    EXPECT_FALSE(RunAndRequest(action, request));
    // The request comes in the pause before the second attempt, so that attempt must not start.
    EXPECT_EQ(action.Executions, 1);
  }
  EXPECT_THAT(Context->Entries(), ElementsAre(u"Warning: Retrying action (1 of 2)...", u"Error: Terminating...",
                                              u"Warning: Retrying action (1 of 2)...", u"Error: Stop signalled."));
}

TEST_F(ActionRun, ThePauseAfterARunCanBeSkippedOrTerminated) {
  TFunctionAction& action = Add();
  action.SetPauseInterval(60'000);
  // Skipping ends the pause and leaves the success as it was. Terminating in the same pause turns
  // it into a failure.
  EXPECT_TRUE(RunAndRequest(action, &TActionRunner::SkipPause));
  EXPECT_FALSE(RunAndRequest(action, &ICZAction::TerminateAction));
  EXPECT_THAT(Context->Entries(), ElementsAre(u"<pausing>", u"<continuing>", u"<pausing>", u"Error: Terminating...",
                                              u"<continuing>", u"Error: Action Terminated."));
  EXPECT_EQ(action.GetActionStatus(), bsError);
}

TEST_F(ActionRun, OnlyTerminateSignalsTheExecuteEvent) {
  TFunctionAction& action = Add();
  action.Work = [](TFunctionAction& self) {
    // A stop ends Wait but leaves the event unset, so work that watches just the event carries on
    // until it is terminated.
    self.StopSignalled();
    EXPECT_FALSE(self.GetExecuteEvent().IsSet());
    EXPECT_EQ(self.Wait(60'000), TWaitOutcome::Stopped);
    self.TerminateAction();
    EXPECT_TRUE(self.GetExecuteEvent().IsSet());
    return true;
  };
  TActionRunState run;
  TActionRunner::StartAction(action, *Context, run);
  EXPECT_FALSE(TActionRunner::DoExecute(action));
  EXPECT_FALSE(TActionRunner::DoExecute(action));  // the request holds for the rest of the run
  TActionRunner::EndAction(action, false);
  // The second DoExecute fails without calling the work again.
  EXPECT_EQ(action.Executions, 1);
}

TEST_F(ActionRun, ARequestOutsideARunReachesNoRun) {
  TFunctionAction& action = Add();
  action.SetPauseInterval(1);
  action.StopSignalled();
  action.TerminateAction();
  TActionRunner::SkipPause(action);
  // Neither request nor skip may leave a mark, or the run below would end early or miss its pause.
  EXPECT_FALSE(action.IsStopSignalled() || action.IsTerminateRequested() ||
               TActionRunner::GetIsPausingAfterRun(action));
  EXPECT_TRUE(Run(action));
  EXPECT_THAT(Context->Entries(), ElementsAre(u"<pausing>", u"<continuing>"));
}

TEST_F(ActionRun, OnRetryDecidesWhetherToTryAgain) {
  TFunctionAction& action = AddFailing(5);
  action.GetScriptByName(u"OnRetry")->SetScript(u"decide");
  Context->RunScript = [](ICZAction&, TBuildScript& script) {
    EXPECT_TRUE(script.Params.GetParamByName(u"Action")->Value.IsObject());
    // CurrentRetry is 1 after the first failure, so a second attempt is allowed. After that one it
    // is 2, which ends the run at two executions although five retries were left.
    script.Params.GetParamByName(u"AllowRetry")->Value =
        script.Params.GetParamByName(u"CurrentRetry")->Value.AsInteger() < 2;
    return true;
  };
  EXPECT_FALSE(Run(action));
  EXPECT_EQ(action.Executions, 2);
}

TEST_F(ActionRun, TheMirrorShowsTheRun) {
  TFunctionAction& source = Add();
  TFunctionAction& copy = Add();
  // From here the runs of copy show on source, which is not run itself. Resetting copy also takes
  // the source's instance number back to 0.
  TActionRunner::Inject(copy, Ref(&source));
  Run(copy);
  Run(copy);
  EXPECT_EQ(source.GetStatusText(), u"Completed x 2");
  copy.ResetBuildStatus();
  EXPECT_EQ(source.GetInstanceID(), source.GetObjectID() + u"0");
}

}  // namespace
}  // namespace Norvik::Testing
