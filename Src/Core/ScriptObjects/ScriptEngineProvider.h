#pragma once

#include "Core/ScriptObjects/ScriptEngine.h"

namespace Norvik::Core {

/// Whether a loan may take its engine from the pool, or leave it there.
enum class TEngineCaching { Cache, NoCache };

/// Knows the languages, and lends their engines. Any thread may use it.
class TCZScriptEngineProvider : public TWeakReferencedObject {
 public:
  static constexpr size_t MaxFreeEngines = 4;

  /// A second class for the same language is ignored.
  void RegisterEngineClass(const TCZScriptEngineClass& engineClass);
  /// Ignores case. Null when there is none.
  const TCZScriptEngineClass* EngineClassByLanguage(StringView language) const;
  /// In the order of registration.
  TStringList ListLanguages() const;

  /// Raises for an unknown language. Prefer `TScriptEngineLoan`, which cannot forget to give the engine back.
  Ref<ICZActionScriptEngine> GetEngine(StringView language, TEngineCaching caching = TEngineCaching::Cache);
  /// Unbinds the engine and clears its switches. Does nothing for one that is not on loan.
  void ReleaseEngine(ICZActionScriptEngine& engine, TEngineCaching caching = TEngineCaching::Cache);
  /// The engine borrowed first among those bound to the action, or null.
  Ref<ICZActionScriptEngine> FindBusyEngine(const IScriptAction* action) const;

  /// Forgets the languages and drops every engine.
  void Clear();

 private:
  Ref<ICZActionScriptEngine> TakeFreeEngine(const TCZScriptEngineClass& engineClass);

  // Engines are made, reset and destroyed outside the lock, since that can be slow and can run scripts.
  mutable std::mutex FLock;
  std::vector<const TCZScriptEngineClass*> FScriptEngineClasses;
  std::vector<Ref<ICZActionScriptEngine>> FFreeEngines;
  std::vector<Ref<ICZActionScriptEngine>> FBusyEngines;
};
using ICZScriptEngineProvider = TCZScriptEngineProvider;

/// The texts around an event procedure, by language. Both are empty for an unknown language.
class TCZScriptEngineHelper : public TWeakReferencedObject {
 public:
  String GetScriptHeader(StringView language, StringView procedureName, std::span<const TScriptParam> parameters,
                         TVarParameters varParameters) const;
  String GetScriptFooter(StringView language) const;
};
using ICZScriptEngineHelper = TCZScriptEngineHelper;

/// The one provider and helper of the process.
struct TCoreScripting {
  static ICZScriptEngineProvider& Provider();
  static ICZScriptEngineHelper& Helper();
};

/// Borrows an engine for a scope, and binds it to an action if one is given.
class TScriptEngineLoan {
 public:
  TScriptEngineLoan(StringView language, IScriptAction* action);
  TScriptEngineLoan(const TScriptEngineLoan&) = delete;
  TScriptEngineLoan& operator=(const TScriptEngineLoan&) = delete;
  ~TScriptEngineLoan();

  ICZActionScriptEngine* operator->() const { return FEngine; }
  ICZActionScriptEngine& operator*() const { return *FEngine; }

 private:
  explicit TScriptEngineLoan(Ref<ICZActionScriptEngine> engine) : FEngine(std::move(engine)) {}

  Ref<ICZActionScriptEngine> FEngine;
};

}  // namespace Norvik::Core
