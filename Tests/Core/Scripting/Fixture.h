#pragma once

#include "Core/Actions/ActionScript.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Support/TestRun.h"

namespace Norvik::Testing {

/// A project with the variable MyVar and one action, which logs "ran".
class TScriptRun : public TTestRun {
 public:
  explicit TScriptRun(StringView language = u"JavaScript")
      : TTestRun(u"var MyVar = old\nlog ran"), FLanguage(language) {}

  TScriptRun& On(StringView event, StringView text) {
    const Ref<Core::TBuildScript> script = Action().AddScript(event);
    script->ScriptLanguage = FLanguage;
    script->SetScript(text);
    return *this;
  }
  TScriptRun& Before(StringView text) { return On(u"BeforeAction", text); }
  TScriptRun& Global(StringView text) {
    Project()->GetProjectGlobalScript(FLanguage)->Script = text;
    return *this;
  }

  /// What a before script leaves in MyVar, or else its error.
  String Outcome(StringView text) { return Before(text).Build() ? (*this)[u"MyVar"] : Errors().at(1); }

 private:
  String FLanguage;
};

}  // namespace Norvik::Testing
