/*
 * Runs a loop over a stack or queue, one item for each pass. `Execute` takes an item and puts it
 * in the variable, the children run, and `GetNextActionSource` then sends control back to this
 * action. When a pop finds nothing, control goes to the parent instead. Two flags carry the state
 * between these calls, and `Reset` clears both for the next run of the loop.
 */
#include "Core/Actions/ActionInterfaces.h"
#include "Core/BuiltInActions/ListBaseAction.h"
#include "Core/BuiltInActions/Registration.h"

namespace Norvik::Core {
namespace {

/// Takes an item off a stack or queue and runs the children, until the list is empty. Meanwhile anyone may push more.
class TStackQueueIteratorAction final : public TProjectObjectAction,
                                        public ICZIteratorAction,
                                        public ICZActionNeedsRuntimeReset {
  CZ_CLASS(TStackQueueIteratorAction, TProjectObjectAction)
 public:
  String ListName;
  bool ExpandVariables{false};
  String CZVariable;
  bool VariableNotCompulsory{false};
  bool FailIfNoIterations{false};

  // Sets the same flag as an empty list does, so after the children control doesn't come back here
  // for another pop.
  void ExitLoop() override { FIsExhausted = true; }
  bool IsLoopAction() const override { return true; }
  void Reset() override { FIsExhausted = FHasPopped = false; }

  String GetFormattedDescription() const override {
    const auto list = FindObject().As<ICZList>();
    return list ? u"Iterate " + GetListTypeText(list) + u" [" + list->GetName() + u"]" : GetActionName();
  }

 protected:
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;

 private:
  TSubject Subject() const override { return {ListName, ListCategory, u"List"}; }

  bool FIsExhausted{false};
  // Set once an item has been taken since the last `Reset`. It tells a loop that has run dry from
  // one that found nothing at all.
  bool FHasPopped{false};
};

void TStackQueueIteratorAction::Describe(TClassBuilder<TStackQueueIteratorAction>& self) {
  self.StoredAs(u"action.stack-queue.iterator")
      .Action({.Name = u"Stack/Queue Iterator", .HelpTopic = 7080, .QuickHelp = ListQuickHelp});
  self.OldClassName(u"TListIteratorAction");
  CZ_PROPERTIES(self, ListName, ExpandVariables);
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTY(self, VariableNotCompulsory).NotStored();
  CZ_PROPERTY(self, FailIfNoIterations);
}

bool TStackQueueIteratorAction::Execute() {
  if (ListName.empty()) return Fail(u"The Stack/Queue name hasn't been set.");
  if (CZVariable.empty() && !VariableNotCompulsory) return Fail(u"The Variable name hasn't been set.");

  std::optional<Os::TTracedText> item;
  const auto pop = [&](IProjectObject& list) {
    item = dynamic_cast<ICZList&>(list).TryPop();
    return true;
  };
  // The list is held for the pop alone. Holding it while the children run would keep others from
  // pushing to it.
  if (!WithObject(pop)) return false;

  FIsExhausted = !item;
  if (FIsExhausted) {
    SendMessage(u"Stack/Queue is empty.");
    // Running dry is the normal end of the loop. It fails only when the very first pop finds
    // nothing and `FailIfNoIterations` is set.
    return FHasPopped || !FailIfNoIterations || Fail(u"No iterations done and Fail if no Iterations is set.");
  }
  FHasPopped = true;
  // The item is handed on to the children with its record, so it is judged as a list's items are.
  try {
    if (ExpandVariables) {
      Os::TTracedText expanded = ExpandTraced(item->Text(), TExpandErrors::Ignore);
      // An expansion that changed nothing and has no trace is dropped, so the item keeps the
      // record that it was pushed with.
      if (expanded.Trace() || expanded.Text() != item->Text()) item = std::move(expanded);
    }
    // A refusal arrives as an exception and fails the action before the variable is set; the item
    // is off the list by then.
    GuardItems(std::span(&*item, 1));
  } catch (const Os::EGuardedPath& refusal) {
    return Fail(refusal.Message());
  }
  if (!CZVariable.empty()) SetTracedVariable(CZVariable, *item);
  return true;
}

void TStackQueueIteratorAction::GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) {
  if (state == TCZNextActionSourceState::nsAfterChildren) {
    if (!FIsExhausted) next = TCZNextAction::naSelf;
  } else if (FIsExhausted) {
    next = TCZNextAction::naDelegateToParent;
    // The flags must be cleared on the way out: an outer loop may run this action again, and a
    // stale `FHasPopped` would hide that the new run had no iterations.
    Reset();
  }
}

}  // namespace

const TClassInfo& StackQueueIteratorAction() { return TStackQueueIteratorAction::Class(); }

}  // namespace Norvik::Core
