#include "Core/ScriptObjects/ScriptEngineProvider.h"

#include <algorithm>

namespace Norvik::Core {
namespace {

using TEngines = std::vector<Ref<ICZActionScriptEngine>>;

/// Removes the first engine that matches, and gives it.
Ref<ICZActionScriptEngine> TakeFirst(TEngines& engines, const std::function<bool(ICZActionScriptEngine*)>& matches) {
  const auto found = std::ranges::find_if(engines, matches);
  if (found == engines.end()) return nullptr;
  Ref<ICZActionScriptEngine> engine = std::move(*found);
  engines.erase(found);
  return engine;
}

}  // namespace

void TCZScriptEngineProvider::RegisterEngineClass(const TCZScriptEngineClass& engineClass) {
  const std::lock_guard lock(FLock);
  const auto isSame = [&](auto* known) { return known->IsScriptLanguage(engineClass.EngineLanguage()); };
  if (std::ranges::none_of(FScriptEngineClasses, isSame)) FScriptEngineClasses.push_back(&engineClass);
}

const TCZScriptEngineClass* TCZScriptEngineProvider::EngineClassByLanguage(StringView language) const {
  const std::lock_guard lock(FLock);
  for (const TCZScriptEngineClass* engineClass : FScriptEngineClasses) {
    if (engineClass->IsScriptLanguage(language)) return engineClass;
  }
  return nullptr;
}

TStringList TCZScriptEngineProvider::ListLanguages() const {
  const std::lock_guard lock(FLock);
  TStringList languages;
  for (const TCZScriptEngineClass* engineClass : FScriptEngineClasses) languages.Add(engineClass->EngineLanguage());
  return languages;
}

Ref<ICZActionScriptEngine> TCZScriptEngineProvider::GetEngine(StringView language, TEngineCaching caching) {
  const TCZScriptEngineClass* engineClass = EngineClassByLanguage(language);
  if (!engineClass) throw Exception(u"No script engine registered for language : " + language);

  Ref<ICZActionScriptEngine> engine = caching == TEngineCaching::Cache ? TakeFreeEngine(*engineClass) : nullptr;
  if (!engine) engine = engineClass->CreateEngine();
  if (!engine) throw Exception(u"No script engine available for language : " + language);

  // Before it counts as busy: if this raises, nobody would give the engine back.
  engine->EngineAllocated();
  const std::lock_guard lock(FLock);
  FBusyEngines.push_back(engine);
  return engine;
}

void TCZScriptEngineProvider::ReleaseEngine(ICZActionScriptEngine& engine, TEngineCaching caching) {
  Ref<ICZActionScriptEngine> returned;
  std::unique_lock lock(FLock);
  returned = TakeFirst(FBusyEngines, [&](auto* busy) { return busy == &engine; });
  if (!returned) return;
  lock.unlock();

  engine.SetAction(nullptr);
  engine.DisableDebugger = false;
  engine.DisableVariables = false;
  engine.EngineReleased();

  if (caching == TEngineCaching::NoCache || !engine.GetCanCache()) return;
  lock.lock();
  if (FFreeEngines.size() < MaxFreeEngines) FFreeEngines.push_back(returned);
}

Ref<ICZActionScriptEngine> TCZScriptEngineProvider::FindBusyEngine(const IScriptAction* action) const {
  const std::lock_guard lock(FLock);
  for (const Ref<ICZActionScriptEngine>& engine : FBusyEngines) {
    if (engine->GetAction().Get() == action) return engine;
  }
  return nullptr;
}

void TCZScriptEngineProvider::Clear() {
  TEngines free;
  TEngines busy;
  const std::lock_guard lock(FLock);
  free.swap(FFreeEngines);
  busy.swap(FBusyEngines);
  FScriptEngineClasses.clear();
}

Ref<ICZActionScriptEngine> TCZScriptEngineProvider::TakeFreeEngine(const TCZScriptEngineClass& engineClass) {
  const std::lock_guard lock(FLock);
  return TakeFirst(FFreeEngines, [&](auto* engine) { return engineClass.IsScriptLanguage(engine->GetLanguage()); });
}

String TCZScriptEngineHelper::GetScriptHeader(StringView language, StringView procedureName,
                                              std::span<const TScriptParam> parameters,
                                              TVarParameters varParameters) const {
  const TCZScriptEngineClass* engineClass = TCoreScripting::Provider().EngineClassByLanguage(language);
  return engineClass ? engineClass->GetScriptHeader(procedureName, parameters, varParameters) : String();
}

String TCZScriptEngineHelper::GetScriptFooter(StringView language) const {
  const TCZScriptEngineClass* engineClass = TCoreScripting::Provider().EngineClassByLanguage(language);
  return engineClass ? engineClass->GetScriptFooter() : String();
}

// Neither is ever destroyed: a pooled engine must not outlive the library of its language, so `Clear` ends them.
ICZScriptEngineProvider& TCoreScripting::Provider() {
  static auto& provider = *new TCZScriptEngineProvider;
  return provider;
}

ICZScriptEngineHelper& TCoreScripting::Helper() {
  static auto& helper = *new TCZScriptEngineHelper;
  return helper;
}

// Delegating makes the destructor run if binding raises.
TScriptEngineLoan::TScriptEngineLoan(StringView language, IScriptAction* action)
    : TScriptEngineLoan(TCoreScripting::Provider().GetEngine(language)) {
  if (action) FEngine->SetAction(action);
}

TScriptEngineLoan::~TScriptEngineLoan() { TCoreScripting::Provider().ReleaseEngine(*FEngine); }

}  // namespace Norvik::Core
