#include "Core/Stepping/BlockStack.h"

#include <algorithm>

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionRunner.h"

namespace Norvik::Core {
namespace {

using enum TCZActionType;

Ref<ICZAction> ActiveSibling(const ICZAction& action, Ref<ICZAction> (ICZAction::*step)() const) {
  Ref<ICZAction> sibling = (action.*step)();
  while (sibling && (!sibling->Enabled || sibling->GetActionType() == atCommentAction)) sibling = (*sibling.*step)();
  return sibling;
}

Ref<ICZAction> NextOfType(const ICZAction& action, TCZActionType type) {
  const Ref<ICZAction> next = NextActiveSibling(action);
  return next && next->GetActionType() == type ? next : nullptr;
}

void Merge(TUnwinding& pending, TUnwinding later) {
  if (later.StopResult) pending.StopResult = later.StopResult;
  if (later.Failure) pending.Failure = std::move(later.Failure);
  if (later.ExitedLoop) pending.ExitedLoop = later.ExitedLoop;
  pending.ExitsTarget |= later.ExitsTarget;
}

}  // namespace

Ref<ICZAction> NextActiveSibling(const ICZAction& action) { return ActiveSibling(action, &ICZAction::GetNextSibling); }

Ref<ICZAction> PrevActiveSibling(const ICZAction& action) { return ActiveSibling(action, &ICZAction::GetPrevSibling); }

TTryStatement::TTryStatement(ICZAction& tryAction)
    : Try(&tryAction),
      Catch(NextOfType(tryAction, atCatchAction)),
      Finally(NextOfType(Catch ? *Catch : tryAction, atFinallyAction)) {
  if (Catch || Finally) End = NextOfType(Finally ? *Finally : *Catch, atEndAction);
}

TCZActionExceptionBlockStack::~TCZActionExceptionBlockStack() {
  while (!FFrames.empty()) Pop();
}

void TCZActionExceptionBlockStack::Follow(ICZAction& action) {
  using enum TCZExceptionBlockType;
  TCZExceptionFrame* frame = FFrames.empty() ? nullptr : &FFrames.back();
  if (frame && frame->Catch == &action) frame->CurrentBlock = ebCatch;
  if (frame && frame->Finally == &action) frame->CurrentBlock = ebFinally;
  // A Try that is being retried keeps its frame.
  if (action.GetActionType() == atTryAction && !(frame && frame->Try == &action))
    FFrames.push_back({TTryStatement(action)});
}

TUnwinding TCZActionExceptionBlockStack::Close(const ICZAction& end) {
  return !FFrames.empty() && FFrames.back().End == &end ? Pop() : TUnwinding();
}

Ref<ICZAction> TCZActionExceptionBlockStack::Unwind(TUnwinding& unwinding) {
  for (; !FFrames.empty(); Pop()) {
    TCZExceptionFrame& frame = FFrames.back();
    const bool onlyLeavesLoop = !unwinding.StopResult && !unwinding.Failure && !unwinding.ExitsTarget;
    if (onlyLeavesLoop && !frame.Try->IsUnder(*unwinding.ExitedLoop)) break;

    Ref<ICZAction> next = unwinding.Failure && !unwinding.StopResult ? TakeFailure(frame, unwinding) : nullptr;
    if (!next)
      next = frame.Finally && frame.CurrentBlock != TCZExceptionBlockType::ebFinally ? frame.Finally : frame.End;
    if (next) {
      Merge(frame.Pending, std::exchange(unwinding, {}));
      return next;
    }
  }
  return nullptr;
}

Ref<ICZAction> TCZActionExceptionBlockStack::TakeFailure(TCZExceptionFrame& frame, TUnwinding& unwinding) {
  TActionRunner::ResetChildrenAtRuntime(*frame.Try, TResetSelf::No);
  if (frame.CurrentBlock != TCZExceptionBlockType::ebTry) return nullptr;
  if (frame.Try->GetRetryCount() < frame.Try->MaxRetryAttempts) {
    TActionRunner::SetRetryCount(*frame.Try, frame.Try->GetRetryCount() + 1);
    unwinding = {};
    return frame.Try;
  }
  const auto catcher = frame.Catch.As<ICZCatchAction>();
  if (!catcher) return nullptr;
  catcher->Catch(unwinding.Failure->Texts.Description, unwinding.Failure->Texts.Errors, unwinding.Failure->Texts.Trace);
  frame.Handled = unwinding.Failure->MaskedTexts;
  unwinding.Failure.reset();
  if (unwinding.ExitedLoop && !frame.Try->IsUnder(*unwinding.ExitedLoop)) unwinding.ExitedLoop = nullptr;
  return frame.Catch;
}

bool TCZActionExceptionBlockStack::HasPendingFailure() const {
  return std::ranges::any_of(FFrames, [](const TCZExceptionFrame& frame) { return frame.Pending.Failure.has_value(); });
}

const TErrorTexts* TCZActionExceptionBlockStack::HandledFailure() const {
  if (FFrames.empty() || FFrames.back().CurrentBlock != TCZExceptionBlockType::ebCatch) return nullptr;
  return FFrames.back().Handled ? &*FFrames.back().Handled : nullptr;
}

TUnwinding TCZActionExceptionBlockStack::Pop() {
  TCZExceptionFrame frame = std::move(FFrames.back());
  FFrames.pop_back();
  TActionRunner::SetRetryCount(*frame.Try, 0);
  return std::move(frame.Pending);
}

}  // namespace Norvik::Core
