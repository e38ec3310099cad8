// The tree of actions, and the question that drives a run: which action comes next.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionRunner.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

using enum TCZNextAction;

void TCZAction::SetParent(ICZAction* parent) {
  // A parent below this action would close a ring, and the walks up and down the tree, such as
  // IsUnder and ParentChanged, would never end.
  if (parent && (parent == this || parent->IsUnder(*this))) {
    throw EArgumentException(u"An action cannot be moved below itself");
  }
  // The old parent's list may hold the last reference, and removing the action from it would
  // destroy the action in the middle of this method.
  const Ref<ICZAction> keepAlive(this);
  if (const Ref<ICZAction> oldParent = GetParent()) oldParent->RemoveChildAction(*this);
  // Set before the action is listed and ParentChanged runs, so handlers that ask for the parent
  // get the new one. Passing null only detaches and calls no handler. Passing the present parent
  // moves the action to the end of its list.
  FParent = parent;
  if (!parent) return;
  parent->AddChildAction(*this);
  ParentChanged();
}

// Adding a child twice has no effect. This keeps the list and the child's count of lists in step
// but leaves the child's FParent alone, which is SetParent's task.
void TCZAction::AddChildAction(ICZAction& child) {
  if (IsChildAction(child)) return;
  child.FIndexHint = FChildren.size();
  ++child.FListsHoldingThis;
  FChildren.emplace_back(&child);
}

void TCZAction::RemoveChildAction(ICZAction& child) {
  const int index = GetChildActionIndexOf(child);
  if (index < 0) return;
  // Lowered before the erase, which may release the last reference to the child. The later
  // siblings' hints are now one too high, and GetChildActionIndexOf renews them when it meets one.
  --child.FListsHoldingThis;
  FChildren.erase(FChildren.begin() + index);
}

void TCZAction::RemoveChildren() {
  // FChildren is already empty when the loop starts. The old list, and with it the references to
  // the children, lasts until the loop ends.
  for (const Ref<ICZAction>& child : std::exchange(FChildren, {})) --child->FListsHoldingThis;
}

// The action's own handler runs before those below it, so a child's handler finds its parent
// already up to date.
void TCZAction::ParentChanged() {
  HandleParentChanged();
  for (const Ref<ICZAction>& child : FChildren) child->ParentChanged();
}

// An offset of 0 puts `child` before `other`, 1 puts it after. With A B C D, moving A to C with
// offset 1 first leaves B C D, finds C at 1 and inserts at 2: B C A D. The position of `other`
// must therefore be looked up after the erase. `moved` keeps the child alive in between, and its
// count of lists stays the same.
void TCZAction::MoveChild(ICZAction& child, ICZAction& other, int offset) {
  if (&child == &other || !IsChildAction(child) || !IsChildAction(other)) return;
  Ref<ICZAction> moved(&child);
  FChildren.erase(FChildren.begin() + GetChildActionIndexOf(child));
  FChildren.insert(FChildren.begin() + GetChildActionIndexOf(other) + offset, std::move(moved));
}

Ref<ICZAction> TCZAction::GetChildAction(int index) const {
  return index >= 0 && index < GetChildActionCount() ? FChildren[index] : nullptr;
}

// Gives -1 for an action that isn't in this list. The hint is checked against the list before it
// is used, so a stale one costs a scan but can't give a wrong index. This const method may write
// the children's hints, which are atomic.
int TCZAction::GetChildActionIndexOf(const ICZAction& child) const {
  // An action that is in no list at all is answered without a scan.
  if (child.FListsHoldingThis == 0) return -1;
  const uint32_t hint = child.FIndexHint.load(std::memory_order_relaxed);
  if (hint < FChildren.size() && FChildren[hint] == &child) return static_cast<int>(hint);

  // One stale hint means that its neighbours' are stale too, so renew them all.
  int found = -1;
  for (int index = 0; const Ref<ICZAction>& candidate : FChildren) {
    if (candidate == &child) found = index;
    candidate->FIndexHint.store(index++, std::memory_order_relaxed);
  }
  return found;
}

// An action doesn't count as under itself, which is why SetParent tests for that separately.
bool TCZAction::IsUnder(const ICZAction& ancestor) const {
  const Ref<ICZAction> parent = GetParent();
  return parent && (parent == &ancestor || parent->IsUnder(ancestor));
}

// Stepping off either end gives null: for the first child, an offset of -1 asks for index -1,
// which GetChildAction refuses.
Ref<ICZAction> TCZAction::GetSibling(int offset) const {
  const Ref<ICZAction> parent = GetParent();
  const int index = parent ? parent->GetChildActionIndexOf(*this) : -1;
  return index < 0 ? nullptr : parent->GetChildAction(index + offset);
}

// All direct children are tried before going deeper, so a direct child wins over a match inside an
// earlier sibling. The action itself isn't tested.
Ref<ICZAction> TCZAction::GetActionByOriginalID(StringView originalID) const {
  for (const Ref<ICZAction>& child : FChildren) {
    if (SameText(child->GetOriginalActionID(), originalID)) return child;
  }
  for (const Ref<ICZAction>& child : FChildren) {
    if (Ref<ICZAction> found = child->GetActionByOriginalID(originalID)) return found;
  }
  return nullptr;
}

// An async action counts as under itself, so CanMoveTo also covers a move directly into one.
bool TCZAction::IsUnderAsync() const {
  if (GetActionType() == TCZActionType::atAsyncAction) return true;
  const Ref<ICZAction> parent = GetParent();
  return parent && parent->IsUnderAsync();
}

bool TCZAction::IsActionOrKidsBannedUnderAsync() const {
  return !CanRunUnderAsync() || std::ranges::any_of(FChildren, &TCZAction::IsActionOrKidsBannedUnderAsync);
}

bool TCZAction::CanMoveTo(const ICZAction& newParent) const {
  return !newParent.IsUnderAsync() || !IsActionOrKidsBannedUnderAsync();
}

bool TCZAction::GetIsRunnable() const {
  return Enabled && !Filtered && GetActionType() != TCZActionType::atCommentAction;
}

// `from` may be at most the number of children. GetNextExecutableChildAction passes an index plus
// one, which for the last child is just the end and gives null.
Ref<ICZAction> TCZAction::FindRunnableChild(size_t from) const {
  const auto found = std::find_if(FChildren.begin() + from, FChildren.end(), std::mem_fn(&TCZAction::GetIsRunnable));
  return found == FChildren.end() ? nullptr : *found;
}

Ref<ICZAction> TActionRunner::GetNextExecutableChildAction(const ICZAction& action, const ICZAction& child) {
  const int index = action.GetChildActionIndexOf(child);
  return index < 0 ? nullptr : action.FindRunnableChild(index + 1);
}

// `from` is the action itself when it has just run, or the child that has just finished. Take a
// parent P with runnable children A and B, and A childless: asking A after its run finds no child,
// goes to P with `from` A, and gives B. After B, P decides through GetNextActionSource, where its
// preset passes the question further up.
Ref<ICZAction> TActionRunner::GetNextAction(ICZAction& action, ICZAction& from) {
  const bool isActive = action.Enabled && TSet{bsReady, bsRunning, bsCompleted}.Contains(action.GetActionStatus());
  // A disabled action, or one in another state such as bsError, is left at once: its remaining
  // children are passed over.
  if (!isActive) return AskParentForNext(action);

  if (&from == &action) {
    // The preset stands if the action leaves `next` alone, so an ordinary action goes on with its
    // children.
    TCZNextAction next = naFirstChild;
    action.GetNextActionSource(TCZNextActionSourceState::nsBeforeChildren, next);
    return Follow(action, next);
  }
  if (!action.IsChildAction(from)) return nullptr;
  if (Ref<ICZAction> sibling = GetNextExecutableChildAction(action, from)) return sibling;
  TCZNextAction next = naDelegateToParent;
  action.GetNextActionSource(TCZNextActionSourceState::nsAfterChildren, next);
  return Follow(action, next);
}

Ref<ICZAction> TActionRunner::GetNextAction(ICZAction& action, ICZActionContext* context, ICZAction& from) {
  // The runner asks after the action's run, or while the action still holds it; the context is the action's meanwhile.
  TActionRunState asking;
  Ref<ICZActionContext> held;
  const bool holdsIt = [&] {
    // Both locks are taken in one step, which avoids a deadlock with a thread that takes them in
    // the other order.
    const std::scoped_lock guard(action.FAnnouncementLock, action.FLock);
    if ((action.FRun ? action.FRun->Context.Get() : nullptr) == context) return true;
    if (action.FRun) {
      held = std::exchange(action.FRun->Context, Ref(context));
    } else {
      asking.Context = Ref(context);
      // FRun now points to a local of this call, so it must be taken back before the return.
      // `restore` does so on exceptions too, and runs before `asking` and `held` are destroyed,
      // since they are declared earlier.
      action.FRun = &asking;
    }
    return false;
  }();
  if (holdsIt) return GetNextAction(action, from);
  const Finally restore([&] {
    const std::scoped_lock guard(action.FAnnouncementLock, action.FLock);
    if (action.FRun == &asking) {
      action.FRun = nullptr;
    } else {
      action.FRun->Context = std::move(held);
    }
  });
  return GetNextAction(action, from);
}

String TActionRunner::GetEffectiveLockID(const ICZAction& action) {
  String id = action.GetObjectLockID();
  return id.empty() ? action.GetObjectID() : id;
}

// naSelf makes the runner run the same action again, which is how a loop goes round. naFirstChild
// without a runnable child goes on as naDelegateToParent. naNone gives null, so no action follows.
Ref<ICZAction> TActionRunner::Follow(ICZAction& action, TCZNextAction next) {
  switch (next) {
    case naNone: break;
    case naSelf: return Ref(&action);
    case naFirstChild:
      if (Ref<ICZAction> child = action.GetFirstExecutableChildAction()) return child;
      [[fallthrough]];
    case naDelegateToParent: return AskParentForNext(action);
    case naParentNextSibling: return GetParentsNextSibling(action);
  }
  return nullptr;
}

Ref<ICZAction> TActionRunner::AskParentForNext(ICZAction& action) {
  const Ref<ICZAction> parent = action.GetParent();
  return parent ? GetNextAction(*parent, action) : nullptr;
}

// Passes over the action's own remaining siblings and goes on after its parent. If nothing
// runnable follows the parent, the grandparent is asked as though the parent had just finished,
// under this action's context. Without a grandparent there is no next action.
Ref<ICZAction> TActionRunner::GetParentsNextSibling(ICZAction& action) {
  const Ref<ICZAction> parent = action.GetParent();
  const Ref<ICZAction> grandparent = parent ? parent->GetParent() : nullptr;
  if (!grandparent) return nullptr;
  if (Ref<ICZAction> sibling = GetNextExecutableChildAction(*grandparent, *parent)) return sibling;
  return GetNextAction(*grandparent, action.GetActionContext(), *parent);
}

}  // namespace Norvik::Core
