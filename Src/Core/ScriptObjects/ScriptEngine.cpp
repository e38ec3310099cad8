#include "Core/ScriptObjects/ScriptEngine.h"

#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/VariablesScriptObject.h"
#include "Core/Variables/Expressions/TriggerFiles.h"

namespace Norvik::Core {

String TCZScriptEngineClass::GenerateParameterString(const TStringList& parameters, StringView separator) {
  std::vector<String> names;
  for (int i = 0; i < parameters.Count(); ++i) {
    const String name = parameters.NameAt(i);
    names.push_back(name.empty() ? parameters[i] : name);
  }
  return Join(names, separator);
}

TCZScriptEngine::TCZScriptEngine(const TCZScriptEngineClass& engineClass)
    : FEngineClass(engineClass), FVariablesDisp(New<TCZVariablesScriptObject>()) {}

void TCZScriptEngine::SetAction(IScriptAction* action) {
  FVariablesDisp->SetAction(action);
  Ref<IScriptAction> previous;  // is released outside the lock
  const std::lock_guard lock(FActionLock);
  previous = std::exchange(FAction, Ref(action));
}

Ref<IScriptAction> TCZScriptEngine::GetAction() const {
  const std::lock_guard lock(FActionLock);
  return FAction;
}

Ref<IDispatch> TCZScriptEngine::VariablesObject() const { return FVariablesDisp; }

Ref<IDispatch> TCZScriptEngine::TriggerFilesObject() {
  return CoreScriptingService().GetDispatchWrapper(TriggerFiles(), TOwnership::Owned).AsObject().As<IDispatch>();
}

void TCZScriptEngine::SendLogMessage(StringView text, TStatusTag tag) const {
  if (const Ref<IScriptAction> action = GetAction()) action->SendScriptMessage(text, tag);
}

}  // namespace Norvik::Core
