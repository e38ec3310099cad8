#include "Core/ScriptObjects/ScriptEngine.h"

namespace Norvik::Core {

String TCZScriptEngineClass::GenerateParameterString(const TStringList& parameters, StringView separator) {
  std::vector<String> names;
  for (int i = 0; i < parameters.Count(); ++i) {
    const String name = parameters.NameAt(i);
    names.push_back(name.empty() ? parameters[i] : name);
  }
  return Join(names, separator);
}

TCZScriptEngine::TCZScriptEngine(const TCZScriptEngineClass& engineClass) : FEngineClass(engineClass) {}

void TCZScriptEngine::SetAction(IScriptAction* action) {
  Ref<IScriptAction> previous;  // is released outside the lock
  const std::lock_guard lock(FActionLock);
  previous = std::exchange(FAction, action);
}

Ref<IScriptAction> TCZScriptEngine::GetAction() const {
  const std::lock_guard lock(FActionLock);
  return FAction;
}

void TCZScriptEngine::SendLogMessage(StringView text, TStatusTag tag) const {
  if (const Ref<IScriptAction> action = GetAction()) action->SendScriptMessage(text, tag);
}

}  // namespace Norvik::Core
