/*
 * Hosts one open script at a time in a back end that its language creates. Open gathers the
 * visible names, starts the text and then hooks the events; the back end gets this engine as its
 * host, whose ResolveName looks names up. Calls into the running script go through Execute, which
 * turns a request to stop into EScriptInterrupted. Discard undoes Open but keeps the items and
 * event entries for the next script.
 */
#include "Core/Scripting/ScriptHost.h"

#include "Core/ScriptObjects/ScriptItems.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Scripting/ScriptDialogs.h"
#include "Platform/Automation/ProgIDTable.h"

namespace Norvik::Core {
namespace {

std::optional<THostName> FindMember(const Ref<IDispatch>& object, StringView name) {
  const TDispID id = object->GetIDOfName(name);
  return id == DISPID_UNKNOWN ? std::nullopt : std::optional(THostName{object, id});
}

Ref<IDispatch> Wrap(IInterface& object, TOwnership ownership) {
  Ref<IDispatch> wrapper = CoreScriptingService().GetDispatchWrapper(&object, ownership).AsObject().As<IDispatch>();
  // Reports the dynamic type of an object that has no script wrapper.
  if (!wrapper) throw EArgumentException(u"Scripts cannot use a " + DeclaredName(typeid(object)));
  return wrapper;
}

}  // namespace

void TActiveScriptingEngine::AddItem(StringView name, Ref<IDispatch> object, TItemScope scope) {
  // A null object removes the name, so FItems holds no null that a lookup would have to test for.
  if (!object) return RemoveItem(name);
  FItems.insert_or_assign(String(name), TItem{std::move(object), scope});
}

void TActiveScriptingEngine::AddObjectToScript(IInterface& object, StringView name) {
  // Borrowed: the caller must keep the object alive for as long as the item is present.
  AddItem(name, Wrap(object, TOwnership::Borrowed));
}

void TActiveScriptingEngine::RemoveItem(StringView name) { FItems.erase(String(name)); }

void TActiveScriptingEngine::Open(StringView text, Ref<IDispatch> userVariables) {
  Discard();
  CollectNames(std::move(userVariables));
  // The names are collected first, since starting the text may already look them up. Events are
  // hooked last, so none reaches a script that failed to start.
  Execute([&] {
    FBackEnd = FLanguage.Create(*this);
    FBackEnd->Start(text);
  });
  for (TEventWrapper& event : FEvents) event.Hook();
}

Variant TActiveScriptingEngine::Evaluate(StringView expression) {
  Variant result;
  Execute([&] { result = BackEnd().Evaluate(expression); });
  return result;
}

Variant TActiveScriptingEngine::DispatchMethod(StringView name, TScriptMethodArgs arguments) {
  Variant result;
  // If the back end answers with no value, the caller gets an empty Variant and no error.
  Execute([&] { result = BackEnd().Call(name, arguments).value_or(Variant()); });
  return result;
}

void TActiveScriptingEngine::Close() {
  if (FBackEnd) Execute([&] { FBackEnd->Close(); });
  Discard();
}

void TActiveScriptingEngine::Discard() {
  // Last first, since a later one may have saved an earlier one as the handler to restore.
  std::for_each(FEvents.rbegin(), FEvents.rend(), std::mem_fn(&TEventWrapper::UnHook));
  // Only after unhooking, so that no event can call into a back end that is gone.
  FBackEnd.reset();
  // A request to stop is spent on the script that it reached.
  if (std::exchange(FWasInterrupted, false)) FStop.Reset();
  FScopes.clear();
  FGlobalObjects.clear();
}

void TActiveScriptingEngine::Reset() {
  Discard();
  FItems.clear();
  // Also clears a request that no script has met yet; Discard leaves such a request standing, and
  // the next Open then raises.
  FStop.Reset();
}

void TActiveScriptingEngine::CreateEvent(TPersistent& component, StringView eventName, TExistingHandler existing,
                                         StringView functionName) {
  FEvents.emplace_back(
      component, eventName, existing,
      [this, name = String(functionName)](TScriptMethodArgs arguments) { DispatchMethod(name, arguments); });
}

void TActiveScriptingEngine::RemoveAllEvents() {
  while (!FEvents.empty()) FEvents.pop_back();
}

// Parses in a temporary back end, so an open script is left untouched.
void TActiveScriptingEngine::CheckSyntax(StringView text) { FLanguage.Create(*this)->Parse(text); }

void TActiveScriptingEngine::CollectNames(Ref<IDispatch> userVariables) {
  ICoreScriptingService& service = CoreScriptingService();
  const Ref<IDispatch> constants = service.GetConstantsWrapper();
  FGlobalObjects.emplace(u"CZConstants", constants);
  for (auto& named : service.GetGlobalObjects()) FGlobalObjects.insert(std::move(named));

  // The order is the precedence in ResolveName: a user variable named Sleep hides the global
  // function, but one named mbOK is hidden by the constant.
  FScopes = {constants};
  if (userVariables) FScopes.push_back(std::move(userVariables));
  FScopes.push_back(service.GetClassDispatchWrapper());
  for (const Ref<IDispatch>& wrapper : service.CreateGlobalWrappers()) {
    FScopes.push_back(wrapper);
    const IDispatch& object = *wrapper.Get();
    FGlobalObjects.emplace(DeclaredName(typeid(object)), wrapper);
  }
}

std::optional<THostName> TActiveScriptingEngine::ResolveName(StringView name) {
  // Whole objects win over members: an item named Sleep hides every function of that name. Members
  // of global items come next, ahead of FScopes.
  if (const TItem* item = FindValue(FItems, name)) return THostName{item->Object};
  if (const Ref<IDispatch>* object = FindValue(FGlobalObjects, name)) return THostName{*object};
  for (const auto& [itemName, item] : FItems) {
    if (item.Scope != TItemScope::Global) continue;
    if (auto found = FindMember(item.Object, name)) return found;
  }
  for (const Ref<IDispatch>& scope : FScopes) {
    if (auto found = FindMember(scope, name)) return found;
  }
  return std::nullopt;
}

Ref<IDispatch> TActiveScriptingEngine::CreateObject(StringView progID) {
  // Owned, since nothing else here keeps the new object alive.
  return Wrap(*CreateRegisteredObject(progID), TOwnership::Owned);
}

int TActiveScriptingEngine::MessageBox(StringView text, StringView title, int flags) {
  return ScriptDialogs::MessageBox(text, title, flags);
}

std::optional<String> TActiveScriptingEngine::InputBox(StringView prompt, StringView title, StringView defaultText) {
  return ScriptDialogs::InputBox(prompt, title, defaultText);
}

void TActiveScriptingEngine::Execute(const std::function<void()>& work) {
  const TScriptStop::TScope running(FStop);
  try {
    // A request made before the work starts skips it altogether.
    if (!FStop.Flag()) work();
  } catch (const std::exception&) {
    // A wait that the request ended may have come out as any error.
    if (!FStop.Flag()) throw;
  }
  // Work that ended normally during a request still counts as interrupted. The flag stays set, so
  // an outer Execute raises too.
  FWasInterrupted = FStop.Flag();
  if (FWasInterrupted) throw EScriptInterrupted();
}

IScriptBackEnd& TActiveScriptingEngine::BackEnd() {
  if (!FBackEnd) throw EInvalidOperation(u"No script is open");
  return *FBackEnd;
}

}  // namespace Norvik::Core
