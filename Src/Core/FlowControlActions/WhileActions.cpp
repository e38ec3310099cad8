// While Loop, and Exit Loop, which leaves a loop of any kind.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionScript.h"
#include "Core/FlowControlActions/Registration.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// Names itself as the next action after each pass. The loop ends when the runner skips it for its condition.
class TWhileAction final : public TCZAction, public ICZIteratorAction {
  CZ_CLASS(TWhileAction, TCZAction)
 public:
  // Only notes the request. GetNextActionSource acts on it once the children are done.
  void ExitLoop() override { FExitRequested = true; }
  bool IsLoopAction() const override { return true; }

  String GetFormattedDescription() const override {
    if (!ActionHasCondition()) return GetActionName() + u" []";
    // The script exists, so asking for it makes none.
    const String script = const_cast<TWhileAction&>(*this).GetCondition()->GetScript();
    // Only the first line of the script is shown. Without a line break the search finds no
    // position, and substr then takes the whole text.
    return GetActionName() + u" [ " + script.substr(0, script.find_first_of(LineBreak)) + u" ]";
  }

  String GetStatusText() const override {
    return GetActionStatus() == bsCompleted ? IntToStr(FIterations) + u" Iterations" : Inherited::GetStatusText();
  }

  void ResetBuildStatus() override {
    Inherited::ResetBuildStatus();
    FIterations = 0;
    FExitRequested = false;
  }

 protected:
  void EndAction(bool actionResult) override {
    // The visit that ends the loop is skipped for its condition. After three passes the fourth
    // visit is skipped, and the status becomes completed with "3 Iterations". A loop that never
    // made a pass stays skipped. The status is set before the base class ends the action.
    if (GetActionStatus() == bsSkipped && FIterations > 0) SetActionStatus(bsCompleted);
    Inherited::EndAction(actionResult);
  }

  bool Execute() override {
    ++FIterations;
    return true;
  }

  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override {
    // Naming itself again has the condition tested anew. The exchange clears the request as it
    // reads it, so one exit ends the loop once and does not cut short a later run of the same
    // loop.
    if (state == TCZNextActionSourceState::nsAfterChildren && !std::exchange(FExitRequested, false))
      next = TCZNextAction::naSelf;
  }

 private:
  // Atomic, so that GetStatusText may read the count from another thread while passes are added.
  std::atomic<int64_t> FIterations{0};
  bool FExitRequested{false};
};

void TWhileAction::Describe(TClassBuilder<TWhileAction>& self) {
  self.StoredAs(u"action.while").Action({.Name = u"While Loop", .HelpTopic = 509, .QuickHelp = u"While.html"});
}

class TExitLoopAction final : public TCZAction, public ICZExitLoopAction {
  CZ_CLASS(TExitLoopAction, TCZAction)
 public:
  TCZActionType GetActionType() const override { return TCZActionType::atExitLoop; }

  // Finds the innermost enclosing loop. Being an iterator is not enough: the ancestor must also
  // call itself a loop. Null means that there is none.
  Ref<ICZAction> GetLoopAction() const override {
    for (Ref<ICZAction> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
      if (const auto loop = ancestor.As<ICZIteratorAction>(); loop && loop->IsLoopAction()) return ancestor;
    }
    return nullptr;
  }

 protected:
  // Only checks that there is a loop to leave, and does not call ExitLoop() itself.
  bool Execute() override {
    return GetLoopAction() || Fail(u"No loop found.. the Exit Loop action must be inside a loop or iterator.");
  }
};

void TExitLoopAction::Describe(TClassBuilder<TExitLoopAction>& self) {
  self.StoredAs(u"action.loop.exit").Action({.Name = u"Exit Loop"});
}

}  // namespace

const TClassInfo& WhileAction() { return TWhileAction::Class(); }
const TClassInfo& ExitLoopAction() { return TExitLoopAction::Class(); }

}  // namespace Norvik::Core
