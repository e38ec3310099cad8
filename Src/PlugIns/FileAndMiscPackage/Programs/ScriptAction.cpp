#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

/// Runs its own event "OnExecute", which decides the outcome.
class TCZScriptAction final : public TCZAction {
  CZ_CLASS(TCZScriptAction, TCZAction)
 protected:
  bool Execute() override {
    Variant result = true;
    return RunScriptEvent(u"OnExecute", {{u"ActionResult", Variant::ReferenceTo(result)}}) != TScriptOutcome::Failed &&
           result.AsBoolean();
  }
};

void TCZScriptAction::Describe(TClassBuilder<TCZScriptAction>& self) {
  self.StoredAs(u"action.script.run")
      .Action({.Name = u"Run Script", .HelpTopic = 1590, .QuickHelp = u"Plugins\\RunScript.html"});
  self.Event(u"OnExecute", {{u"Action"}, {u"ActionResult", TScriptParamType::ptVar}});
}

}  // namespace

const TClassInfo& ScriptAction() { return TCZScriptAction::Class(); }

}  // namespace Norvik::FilePackage
