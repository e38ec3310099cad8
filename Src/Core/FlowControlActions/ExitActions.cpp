// Exit Target and Stop Run. The runner knows them by their types, and runs the Finally blocks on the way out.

#include "Core/FlowControlActions/FlowControlAction.h"
#include "Core/FlowControlActions/Registration.h"

namespace Norvik::Core {
namespace {

// Derives from the plain action, not from TCZFlowControlAction, so the overrides for scripts,
// ignored failures and fatal errors that Stop Run gets from that base do not apply here.
class TCZExitActionListAction final : public TCZAction {
  CZ_CLASS(TCZExitActionListAction, TCZAction)
 public:
  TCZActionType GetActionType() const override { return TCZActionType::atExitActionListAction; }

 protected:
  // Only logs and succeeds. Leaving the target is up to whoever reads GetActionType.
  bool Execute() override {
    SendMessage(u"Current Target exited", Success);
    return true;
  }
};

void TCZExitActionListAction::Describe(TClassBuilder<TCZExitActionListAction>& self) {
  self.StoredAs(u"action.actionlist.exit")
      .Action({.Name = u"Exit Target", .HelpTopic = 3040, .QuickHelp = u"ExitActionList.html"});
}

class TCZStopBuildAction final : public TCZFlowControlAction {
  CZ_CLASS(TCZStopBuildAction, TCZFlowControlAction)
 public:
  // Starts as false, so a Stop Run that nobody has set up ends as a failure.
  bool BuildResult{false};

  TCZActionType GetActionType() const override { return TCZActionType::atStopAction; }
  // Turns the base's answer back to false: a Stop Run that returns false has a chosen result, not
  // a malformed project.
  bool GetIsErrorFatal() const override { return false; }
  String GetFormattedDescription() const override {
    return GetActionName() + (BuildResult ? u" [Success]" : u" [Failure]");
  }

 protected:
  bool Execute() override {
    SendMessage(u"Run Stopped", BuildResult ? Success : Error);
    // The chosen result is also the action's own, so with BuildResult false the action itself
    // fails, after an Error message.
    return BuildResult;
  }
};

void TCZStopBuildAction::Describe(TClassBuilder<TCZStopBuildAction>& self) {
  self.StoredAs(u"action.build.stop")
      .Action({.Name = u"Stop Run",
               .HelpTopic = 2910,
               .QuickHelp = u"StopBuild.html",
               .Keywords = u"Terminate Kill Abort"});
  CZ_PROPERTY(self, BuildResult)
      .Caption(u"Run Result")
      .Help(u"Sets the result of the action so you can control if the build should stop in error or success");
}

}  // namespace

const TClassInfo& ExitTargetAction() { return TCZExitActionListAction::Class(); }
const TClassInfo& StopRunAction() { return TCZStopBuildAction::Class(); }

}  // namespace Norvik::Core
