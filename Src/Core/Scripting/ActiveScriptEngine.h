#pragma once

#include "Core/Actions/ActionTypes.h"
#include "Core/Scripting/ScriptLanguages.h"
#include "Core/Scripting/ScriptText.h"

namespace Norvik::Core {

class TUserVariables;

/// The engine of JavaScript and VBScript. Each run has a back end of its own, so nothing passes from one to the next.
/// An interruption that finds no script running ends the next one of the same loan.
class TCZActiveScriptEngine final : public TCZScriptEngine {
 public:
  explicit TCZActiveScriptEngine(const TActiveScriptLanguage& language)
      : TCZScriptEngine(language), FLanguage(language), FScripter(language.Row.BackEnd) {}

  void SetAction(IScriptAction* action) override;

  bool Evaluate(StringView scriptName) override;
  bool EvaluateScript(StringView name, StringView expression, StringView language) override;
  bool ExecuteScript(StringView scriptName, Variant& result, StringView globalScript, String& errorMessage) override;
  bool ExecuteScript(IScriptDefinition& script, Variant& result, TScriptFailure onFailure, StringView actionScript,
                     StringView packageScript) override;
  std::optional<TScriptError> CheckScriptSyntax(StringView script) override;
  void AddItem(StringView name, const Ref<IDispatch>& item, TItemScope scope) override;

  bool IsRunning() const override { return FScripter.IsRunning(); }
  void InterruptScript() override { FScripter.InterruptScript(); }

  void EngineAllocated() override { FScripter.Reset(); }
  void EngineReleased() override { FScripter.Reset(); }

 private:
  /// Composes the text and calls the script. A failure is left in `FError`, and gives the messages that report it.
  std::vector<String> Run(IScriptDefinition& script, Variant& result, const std::function<void(TScriptText&)>& compose);
  Variant Call(IScriptDefinition& script, StringView text);

  /// The lines of a text, with the variables in its USEUNIT comments expanded.
  std::vector<String> ProcessUseUnitLines(StringView text) const;
  Ref<TUserVariables> CreateUserVariables() const;
  Ref<ICZAction> BoundAction() const;

  const TActiveScriptLanguage& FLanguage;
  TActiveScriptingEngine FScripter;
};

}  // namespace Norvik::Core
