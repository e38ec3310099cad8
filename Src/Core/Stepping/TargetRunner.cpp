/*
 * Walks a target's actions from a starting point until none is left, the run is interrupted or
 * something ends it early. A step locks, performs and closes one action, and choosing the next one
 * is where failures, stops, exits and loop breaks are turned into jumps through the exception
 * blocks. Finished actions wait on a stack until the run moves past their children, and are then
 * reported as done. Outcome, block stack and current action are shared by these methods, so much
 * of the cleanup sits in scope guards whose order of declaration matters.
 */
#include "Core/Stepping/TargetRunner.h"

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/ActionService.h"
#include "Core/Actions/BreakPoint.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TCZActionStatus;
using enum TCZActionType;

// The test is for greater than, so a call at depth 100 still runs and one at 101 fails.
constexpr int MaxCallDepth = 100;

}  // namespace

// Both parameters are moved from first, so the later initialisers read FScope and FTarget instead.
// This relies on the order in which the header declares the members.
TTargetRunner::TTargetRunner(TRunScope scope, Ref<ITarget> target)
    : FScope(std::move(scope)),
      FTarget(std::move(target)),
      FChannel(FScope.Application->GetActionMessageChannel()),
      FRoot(FTarget->GetRootAction()),
      FActionService(FindActionService()),
      FRunInstance(FTarget->RunInstance) {}

Ref<TTargetRunner> TTargetRunner::Of(const ICZAction& action) {
  Ref<TTargetRunner> runner = action.GetActionContext().As<TTargetRunner>();
  Assert(runner);
  return runner;
}

TRunOutcome TTargetRunner::Run(ICZAction* start) {
  // About and ClassNameOf compare against this thread to decide whether they may use the cached
  // ids, so it is set before the first record is posted.
  FThread = std::this_thread::get_id();
  FTargetIDs = {TSharedText(FTarget->GetObjectID()), TSharedText(FTarget->TargetID)};
  // To the log, a branch of a parallel group is a part of the target around it.
  const bool isLogged = !FTarget->GetIsPseudoActionList();
  if (isLogged) {
    // A branch skips this and keeps the number that the constructor read.
    FRunInstance = ++FTarget->RunInstance;
    PostTargetStart();
  }
  // Runs on an exception too, so a start record gets its end record. Clearing the step ids lets go
  // of the last action.
  const Finally end([&] {
    if (isLogged) PostTargetEnd();
    FStepIDs = {};
  });

  // Too deep a call fails without entering the stepper, yet its target is still logged with a
  // start, an error and an end.
  if (FScope.CallDepth > MaxCallDepth) {
    FOutcome.Failure = TRunFailure::WithoutAction(u"Error: Call stack limit has been reached!");
    PostTargetStatus(FOutcome.Failure->Texts.Errors, TStatusTag::Error);
  } else {
    RunActions(start ? Ref(start) : FRoot->GetFirstExecutableChildAction());
  }
  return FOutcome;
}

void TTargetRunner::RunActions(Ref<ICZAction> action) {
  TStepper& stepper = *FScope.Stepper;
  stepper.EnterTarget();
  // Open actions are reported before the reset, while their status and titles are still those of
  // the run. Interrupted is set this late because Unwind replaces FOutcome as a whole.
  const Finally leave([&] {
    CloseFinishedActions(nullptr);
    FOutcome.Interrupted = stepper.IsInterrupted();
    if (!FOutcome.GoesOn()) TActionRunner::ResetChildrenAtRuntime(*FRoot, TResetSelf::No);
    stepper.LeaveTarget();
  });

  try {
    while (action && !stepper.IsInterrupted()) {
      // Comes before the pause, so that a break point shows up in the log after the end of
      // whatever preceded it.
      CloseFinishedActions(action);
      PauseIfAsked(*action);
      // The run may have been interrupted during the pause; the action then does not start.
      if (stepper.IsInterrupted()) break;
      action = StepAction(*action);
    }
  } catch (const std::exception& error) {
    // Recorded before the guards run, so that the target's end record already carries the failure
    // while the exception travels on.
    FOutcome.Failure = TRunFailure::WithoutAction(ExceptionMessage(error));
    throw;
  }
}

void TTargetRunner::PauseIfAsked(ICZAction& action) {
  const Ref<TActionBreakPoint>& breakPoint = action.GetBreakPoint();
  // The break point's own evaluation comes last, so a disabled one is not evaluated.
  const bool isHit = FScope.EnableBreakPoints && breakPoint && breakPoint->Enabled && breakPoint->Evaluate(action);
  if (!isHit && !FScope.Stepper->WantsPause()) return;

  action.SetActionStatus(bsBreak);
  FScope.Stepper->PauseBefore(action, [&] { PostPause(action); });
  action.SetActionStatus(bsReady);
  PostContinue(action);
}

Ref<ICZAction> TTargetRunner::StepAction(ICZAction& action) {
  // Steps of parallel branches that name the same lock never overlap.
  const String lockID = FScope.IsAsync ? TActionRunner::GetEffectiveLockID(action) : String();
  if (FScope.IsAsync) LockObject(lockID);
  // Declared before the other guard and therefore run after it: the next action is chosen and this
  // one's end is posted while the lock is still held.
  const Finally unlock([&] {
    if (FScope.IsAsync) UnLockObject(lockID);
  });

  FCurrentAction = Ref(&action);
  FBlocks.Follow(action);
  TActionRunState run;  // outlives `EndAction`
  TStep step;
  // Runs after ChooseNext has worked out the return value, so the end record shows the status that
  // ChooseNext left. If Perform throws, the step keeps its default result of false.
  const Finally end([&] {
    TActionRunner::EndAction(action, step.ActionResult);
    // Puts the action on the stack of open ones, with or without children. The title is expanded
    // once here and kept for the record that follows the children.
    PostActionEnd(action, step.ActionResult, FCallStack.emplace_back(Ref(&action), LogTitleOf(action)).LogTitle);
    FCurrentAction = nullptr;
  });
  step = Perform(action, run);
  return ChooseNext(action, step);
}

Ref<ICZAction> TTargetRunner::ChooseNext(ICZAction& action, const TStep& step) {
  using enum TStep::TVerdict;
  TUnwinding unwinding{.StopResult = step.StopResult};
  if (step.Verdict == Failed || step.Verdict == Fatal) {
    unwinding.Failure = PublishErrorTexts(action);
    TellHandledFailure(action, unwinding.Failure->MaskedTexts.Errors);
  }
  if (step.Verdict == Skipped && !action.GetIgnoreFailure()) PublishErrorTexts(action);
  // Returns before the blocks are asked, so a fatal failure reaches no Catch. An interruption
  // without a failure leaves FOutcome.Failure empty.
  if (step.Verdict == Fatal || FScope.Stepper->IsInterrupted()) {
    FOutcome.Failure = unwinding.Failure;
    return nullptr;
  }

  const TCZActionType type = action.GetActionType();
  // What the closing block hands back replaces whatever this step had gathered.
  if (type == atEndAction) unwinding = FBlocks.Close(action);
  // The verdict matters: an exit action whose condition was false is Skipped, and the run just
  // goes on to the next action.
  if (step.Verdict == Passed && type == atExitActionListAction) unwinding.ExitsTarget = true;
  if (step.Verdict == Passed && type == atExitLoop)
    unwinding.ExitedLoop = dynamic_cast<ICZExitLoopAction&>(action).GetLoopAction();
  if (!unwinding.IsEmpty()) return Unwind(std::move(unwinding));

  // An action whose script both completed and skipped it keeps that status, but its children must not run.
  const bool posesAsSkipped = step.Verdict == Skipped && action.GetActionStatus() == bsCompleted;
  if (posesAsSkipped) action.SetActionStatus(bsSkipped);
  const Ref<ICZAction> next = TActionRunner::GetNextAction(action, this, action);
  // Put back before the step's guard posts the end record, which for a Catch depends on
  // bsCompleted.
  if (posesAsSkipped) action.SetActionStatus(bsCompleted);
  return next;
}

Ref<ICZAction> TTargetRunner::Unwind(TUnwinding unwinding) {
  // Resetting is how an action that holds something for its children, such as a lock, learns that they were left.
  if (unwinding.StopResult || unwinding.ExitsTarget) TActionRunner::ResetChildrenAtRuntime(*FRoot, TResetSelf::No);
  // The blocks come first; the outcome is settled below only when none of them offers an action to
  // go on with.
  if (Ref<ICZAction> next = FBlocks.Unwind(unwinding)) return next;

  FOutcome = {.Failure = unwinding.Failure, .StopResult = unwinding.StopResult};
  if (!FOutcome.GoesOn() || unwinding.ExitsTarget || !unwinding.ExitedLoop) return nullptr;
  return LeaveLoop(*unwinding.ExitedLoop);
}

// Told to exit first, the loop is then left from its last child, as if the final pass had just
// ended. It needs at least one child. The reset waits until the next action is known.
Ref<ICZAction> TTargetRunner::LeaveLoop(ICZAction& loop) {
  dynamic_cast<ICZIteratorAction&>(loop).ExitLoop();
  const Ref<ICZAction> next = TActionRunner::GetNextAction(loop, this, *loop.ChildActions().back());
  TActionRunner::ResetChildrenAtRuntime(loop, TResetSelf::Yes);
  return next;
}

TRunFailure TTargetRunner::PublishErrorTexts(ICZAction& action) {
  // The failure keeps the raw texts beside the masked ones; the run state gets the masked ones.
  const TErrorTexts texts{action.GetErrorActionDescription(), action.GetErrors(), action.GetErrorTrace()};
  TRunFailure failure{action.GetObjectID(),
                      action.GetRunCount(),
                      texts,
                      {MaskSecrets(action, texts.Description), MaskSecrets(action, texts.Errors), texts.Trace}};
  // The build fails with the action that was running in a called target or an included project, whose texts these
  // are; so the log names it, as the console does.
  const auto* nested = FNestedRuns.Cast(action);
  if (const auto inner = nested ? nested->GetFailedAction() : std::nullopt) {
    failure.ActionID = inner->ActionID;
    failure.ActionInstance = inner->Instance;
  }
  TTargetRunnerState& state = FScope.Stepper->GetStepState();
  state.SetErrorActionDesc(failure.MaskedTexts.Description);
  state.SetErrorMsgs(failure.MaskedTexts.Errors);
  return failure;
}

void TTargetRunner::TellHandledFailure(ICZAction& action, StringView errors) {
  // After the errors were taken, so that a Catch further out gets the action's own.
  const TErrorTexts* handled = FBlocks.HandledFailure();
  if (!handled) return;
  // A Raise of the caught errors tells them already.
  const String handledErrors = TrimRight(handled->Errors);
  // If the handled errors are "Disk full" and the new ones read "Copy: Disk full", nothing is
  // added.
  if (!handledErrors.empty() && errors.find(handledErrors) != StringView::npos) return;
  const String told = u"This failed while a Catch handled the failure of " + handled->Description;
  action.SendMessage(handledErrors.empty() ? told : told + u": " + handledErrors, TStatusTag::Error);
}

// Works from the innermost action outwards and stops at the first that has the next one as a
// child. With Group, If and A open and the next action a child of Group, A and If are reported and
// Group stays.
void TTargetRunner::CloseFinishedActions(ICZAction* next) {
  for (; !FCallStack.empty(); FCallStack.pop_back()) {
    auto& [action, logTitle] = FCallStack.back();
    if (next && action->IsChildAction(*next)) break;
    // Only children can have changed what the title refers to.
    PostChildrenDone(*action, action->GetHasChildActions() ? LogTitleOf(*action) : std::move(logTitle));
  }
}

}  // namespace Norvik::Core
