#pragma once

#include <list>

#include "Core/ScriptObjects/ScriptEngine.h"
#include "Core/Scripting/EventWrapper.h"
#include "Core/Scripting/ScriptStop.h"
#include "Platform/Automation/ScriptBackEnd.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// What the host needs of a language.
struct TScriptBackEndInfo {
  std::unique_ptr<IScriptBackEnd> (*Create)(IScriptHost& host);
  StringView CommentToken;
};

/// Runs one script at a time in a JavaScript or VBScript back end, and gives it its bare names: named items, constants,
/// user variables, classes and global functions, in this order. Failures are `EScriptError` and `EScriptInterrupted`.
/// Other threads may call only `IsRunning` and `InterruptScript`.
class TActiveScriptingEngine final : private IScriptHost {
 public:
  explicit TActiveScriptingEngine(TScriptBackEndInfo language) : FLanguage(language) {}
  ~TActiveScriptingEngine() override { RemoveAllEvents(); }

  /// Replaces an item of that name.
  void AddItem(StringView name, Ref<IDispatch> object, TItemScope scope = TItemScope::Named);
  void AddObjectToScript(IInterface& object, StringView name);
  void RemoveItem(StringView name);

  /// Starts a script in a fresh back end. The members of `userVariables` are bare names.
  void Open(StringView text, Ref<IDispatch> userVariables = nullptr);
  /// These two need an open script. A function that it lacks gives Empty.
  Variant Evaluate(StringView expression);
  Variant DispatchMethod(StringView name, TScriptMethodArgs arguments = {});
  /// Ends the script as its language does, which may run more of its code.
  void Close();
  /// Drops the script at once.
  void Discard();
  /// Also forgets the items, and a request to stop.
  void Reset();

  /// From the next `Open` on, the component's event calls the script's function, for as long as a script is open.
  void CreateEvent(TPersistent& component, StringView eventName, TExistingHandler existing, StringView functionName);
  void RemoveAllEvents();

  /// Runs nothing.
  void CheckSyntax(StringView text);

  /// Whether script code is executing.
  bool IsRunning() const { return FStop.IsRunning(); }
  /// Ends the script that is running, or else the next one.
  void InterruptScript() { FStop.Request(); }

 private:
  struct TItem {
    Ref<IDispatch> Object;
    TItemScope Scope;
  };

  std::optional<THostName> ResolveName(StringView name) override;
  Ref<IDispatch> CreateObject(StringView progID) override;
  int MessageBox(StringView text, StringView title, int flags) override;
  std::optional<String> InputBox(StringView prompt, StringView title, StringView defaultText) override;
  const std::atomic<bool>& StopFlag() const override { return FStop.Flag(); }

  void CollectNames(Ref<IDispatch> userVariables);
  void Execute(const std::function<void()>& work);
  IScriptBackEnd& BackEnd();

  const TScriptBackEndInfo FLanguage;
  TScriptStop FStop;
  bool FWasInterrupted{false};
  TSortedTextMap<TItem> FItems;
  // The open script's share of what is registered for all scripts.
  TTextMap<Ref<IDispatch>> FGlobalObjects;
  std::vector<Ref<IDispatch>> FScopes;
  std::unique_ptr<IScriptBackEnd> FBackEnd;
  std::list<TEventWrapper> FEvents;
};

/// A host's handle on script debugging. There is no debug manager to attach to, so it has no application, and scripts
/// pass their breakpoints by.
struct TActiveScriptingDebugger {
  Ref<IInterface> GetApplication() const { return nullptr; }
};

}  // namespace Norvik::Core
