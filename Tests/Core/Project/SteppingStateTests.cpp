/*
 * Pins down which commands a target runner offers in a given state, and how it reports changes.
 * The answers depend on the state together with the current and the next action, so a table sets
 * all three and compares the permitted commands as one string. The other tests cover what a clone
 * leaves out and how the callback behaves with nested calls, other threads and exceptions.
 */
#include <thread>

#include "Core/Project/Fixture.h"
#include "Core/Project/SteppingState.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using enum TTargetState;
using enum TCZActionType;

Ref<ICZAction> ActionOf(std::optional<TCZActionType> type) {
  if (!type) return nullptr;
  const auto action = New<TSampleAction>();
  action->Type = *type;
  // Standard actions alone can be terminated here, which lets a row show whether the current or
  // the next action was asked.
  action->SetCanTerminate(type == atStandardAction);
  return action;
}

// Joins the names of the permitted commands in a fixed order, each with a trailing blank, so a
// failing row shows the whole set at once.
std::string AllowedCommands(const ISteppingTargetState& state) {
  const std::pair<bool, const char*> commands[] = {{state.CanRun(), "run "},
                                                   {state.CanStepOver(), "over "},
                                                   {state.CanStepInto(), "into "},
                                                   {state.CanPause(), "pause "},
                                                   {state.CanStop(), "stop "},
                                                   {state.CanTerminateAction(), "terminate "},
                                                   {state.CanSkipPauseInterval(), "skip "}};
  std::string allowed;
  for (const auto& [isAllowed, name] : commands) allowed += isAllowed ? name : "";
  return allowed;
}

TEST(SteppingState, AllowsCommandsByStateAndActions) {
  // An empty Current or Next stands for no action. Terminate follows the current action if there
  // is one, otherwise the next: running with atAsyncAction before atStandardAction gives "stop
  // skip ". Skip needs a next action and a running or stepping state. Running next to an
  // asynchronous action rules out pause, whereas stepping does not.
  const struct {
    TTargetState State;
    std::optional<TCZActionType> Current, Next;
    const char* Allowed;
  } cases[] = {
      {asStopped, {}, {}, "run "},
      {asStopped, {}, atStandardAction, "run over terminate "},
      {asStopped, {}, atAsyncAction, "run over into "},
      {asPaused, {}, atRunActionListAction, "run over into stop "},
      {asPaused, {}, atIncludeProjectAction, "run over into stop "},
      {asRunning, {}, {}, "pause stop "},
      {asRunning, {}, atAsyncAction, "stop skip "},
      {asRunning, atAsyncAction, atStandardAction, "stop skip "},
      {asStepping, atStandardAction, atAsyncAction, "pause stop terminate skip "},
      {asStepping, atStandardAction, {}, "pause stop terminate "},
      {asPausing, atStandardAction, atStandardAction, "terminate "},
      {asStopping, {}, atAsyncAction, ""},
      {asInteruptStopped, {}, atAsyncAction, ""},
  };
  for (const auto& row : cases) {
    const auto state = New<TTargetRunnerState>();
    state->SetTo(row.State);
    state->SetCanTerminate(true);
    state->SetCurrentAction(ActionOf(row.Current));
    state->SetNextAction(ActionOf(row.Next));
    state->SetCurrentActionCanSkipPause(true);
    EXPECT_EQ(AllowedCommands(*state), row.Allowed) << "row " << &row - cases;
    // Commands gives the same answers in one value, and they must agree with the separate queries
    // for every row.
    const TTargetRunnerState::TCommands at = state->Commands();
    EXPECT_EQ(std::tuple(at.CanRun, at.CanStepOver, at.CanStepInto, at.CanPause, at.CanStop, at.IsPaused),
              std::tuple(state->CanRun(), state->CanStepOver(), state->CanStepInto(), state->CanPause(),
                         state->CanStop(), state->GetIsPaused()))
        << "row " << &row - cases;
    // Without a next action the run counts as finished even while the state is still asRunning.
    EXPECT_EQ(state->GetIsFinished(), !row.Next || row.State == asInteruptStopped);

    // Withdraws both permissions, after which neither command may remain in any row, whatever its
    // state and actions.
    state->ResetBuildStatus();
    state->SetCurrentActionCanSkipPause(false);
    EXPECT_FALSE(state->CanTerminateAction() || state->CanSkipPauseInterval());
  }
}

TEST(SteppingState, ACloneLacksTheResultAndTheNextActionsTerminateFacts) {
  const auto state = New<TTargetRunnerState>();
  state->SetTo(asPaused);
  state->SetRunResult(true);
  state->SetCanTerminate(true);
  state->SetNextAction(ActionOf(atStandardAction));

  // The original has a standard action next and may terminate it; the clone loses that along with
  // the run result, but keeps the state and the step commands.
  EXPECT_EQ(AllowedCommands(*state->Clone()), "run over stop ");
  EXPECT_FALSE(state->Clone()->GetRunResult());
  EXPECT_TRUE(state->GetRunResult());
  state->SetBuildStoppedResult(false);
  EXPECT_FALSE(state->GetRunResult());
}

TEST(SteppingState, TheCallbackRunsOutsideTheLockAndIsNotEnteredTwice) {
  const auto state = New<TTargetRunnerState>();
  int calls = 0;
  state->SetOnStateChanged([&](ISteppingTargetState& changed) {
    ++calls;
    // Sent from inside the callback, this must not call it again, or the test would recurse
    // without end.
    changed.SendStateUpdate();
    // The other thread changes the state while this one waits for it, so a lock held during the
    // callback would deadlock here.
    std::jthread([&] { changed.SetErrorMsgs(u"from another thread"); }).join();
    throw Exception(u"failed");
  });

  EXPECT_THROW(state->SendStateUpdate(), Exception);
  // The second update has to reach the callback again, so the mark against re-entry must be
  // cleared even when the callback throws.
  EXPECT_THROW(state->SendStateUpdate(), Exception);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
