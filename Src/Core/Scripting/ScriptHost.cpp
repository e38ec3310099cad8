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
  if (!wrapper) throw EArgumentException(u"Scripts cannot use a " + DeclaredName(typeid(object)));
  return wrapper;
}

}  // namespace

void TNorvikActiveScriptingEngine::AddItem(StringView name, Ref<IDispatch> object, TItemScope scope) {
  if (!object) return RemoveItem(name);
  FItems.insert_or_assign(String(name), TItem{std::move(object), scope});
}

void TNorvikActiveScriptingEngine::AddObjectToScript(IInterface& object, StringView name) {
  AddItem(name, Wrap(object, TOwnership::Borrowed));
}

void TNorvikActiveScriptingEngine::RemoveItem(StringView name) { FItems.erase(String(name)); }

void TNorvikActiveScriptingEngine::Open(StringView text, Ref<IDispatch> userVariables) {
  Discard();
  CollectNames(std::move(userVariables));
  Execute([&] {
    FBackEnd = FLanguage.Create(*this);
    FBackEnd->Start(text);
  });
  for (TEventWrapper& event : FEvents) event.Hook();
}

Variant TNorvikActiveScriptingEngine::Evaluate(StringView expression) {
  Variant result;
  Execute([&] { result = BackEnd().Evaluate(expression); });
  return result;
}

Variant TNorvikActiveScriptingEngine::DispatchMethod(StringView name, TScriptMethodArgs arguments) {
  Variant result;
  Execute([&] { result = BackEnd().Call(name, arguments).value_or(Variant()); });
  return result;
}

void TNorvikActiveScriptingEngine::Close() {
  if (FBackEnd) Execute([&] { FBackEnd->Close(); });
  Discard();
}

void TNorvikActiveScriptingEngine::Discard() {
  // Last first, since a later one may have saved an earlier one as the handler to restore.
  std::for_each(FEvents.rbegin(), FEvents.rend(), std::mem_fn(&TEventWrapper::UnHook));
  FBackEnd.reset();
  // A request to stop is spent on the script that it reached.
  if (std::exchange(FWasInterrupted, false)) FStop.Reset();
  FScopes.clear();
  FGlobalObjects.clear();
}

void TNorvikActiveScriptingEngine::Reset() {
  Discard();
  FItems.clear();
  FStop.Reset();
}

void TNorvikActiveScriptingEngine::CreateEvent(TPersistent& component, StringView eventName, TExistingHandler existing,
                                               StringView functionName) {
  FEvents.emplace_back(
      component, eventName, existing,
      [this, name = String(functionName)](TScriptMethodArgs arguments) { DispatchMethod(name, arguments); });
}

void TNorvikActiveScriptingEngine::RemoveAllEvents() {
  while (!FEvents.empty()) FEvents.pop_back();
}

void TNorvikActiveScriptingEngine::CheckSyntax(StringView text) { FLanguage.Create(*this)->Parse(text); }

void TNorvikActiveScriptingEngine::CollectNames(Ref<IDispatch> userVariables) {
  ICoreScriptingService& service = CoreScriptingService();
  const Ref<IDispatch> constants = service.GetConstantsWrapper();
  FGlobalObjects.emplace(u"CZConstants", constants);
  for (auto& named : service.GetGlobalObjects()) FGlobalObjects.insert(std::move(named));

  FScopes = {constants};
  if (userVariables) FScopes.push_back(std::move(userVariables));
  FScopes.push_back(service.GetClassDispatchWrapper());
  for (const Ref<IDispatch>& wrapper : service.CreateGlobalWrappers()) {
    FScopes.push_back(wrapper);
    const IDispatch& object = *wrapper.Get();
    FGlobalObjects.emplace(DeclaredName(typeid(object)), wrapper);
  }
}

std::optional<THostName> TNorvikActiveScriptingEngine::ResolveName(StringView name) {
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

Ref<IDispatch> TNorvikActiveScriptingEngine::CreateObject(StringView progID) {
  return Wrap(*CreateRegisteredObject(progID), TOwnership::Owned);
}

int TNorvikActiveScriptingEngine::MessageBox(StringView text, StringView title, int flags) {
  return ScriptDialogs::MessageBox(text, title, flags);
}

std::optional<String> TNorvikActiveScriptingEngine::InputBox(StringView prompt, StringView title,
                                                             StringView defaultText) {
  return ScriptDialogs::InputBox(prompt, title, defaultText);
}

void TNorvikActiveScriptingEngine::Execute(const std::function<void()>& work) {
  const TScriptStop::TScope running(FStop);
  try {
    if (!FStop.Flag()) work();
  } catch (const std::exception&) {
    // A wait that the request ended may have come out as any error.
    if (!FStop.Flag()) throw;
  }
  FWasInterrupted = FStop.Flag();
  if (FWasInterrupted) throw EScriptInterrupted();
}

IScriptBackEnd& TNorvikActiveScriptingEngine::BackEnd() {
  if (!FBackEnd) throw EInvalidOperation(u"No script is open");
  return *FBackEnd;
}

}  // namespace Norvik::Core
