#include "Core/ScriptObjects/VariablesScriptObject.h"

#include "Core/Variables/ScriptValues.h"

namespace Norvik::Core {
namespace {

Ref<IVariable> Resolve(const TVariableNamespace* variables, StringView name, THResult whenUnknown) {
  Ref<IVariable> variable = variables ? variables->ResolveVariable(name) : nullptr;
  if (!variable) throw EDispatchError(whenUnknown);
  return variable;
}

}  // namespace

void TCZVariablesScriptObject::DescribeMembers(TDispatchBuilder<TCZVariablesScriptObject>& self) {
  using T = TCZVariablesScriptObject;
  self.Method(u"GetVariable", [](T& object, StringView name) {
    return Resolve(object.FNamespace, name, E_INVALIDARG)->GetAsVariant();
  });
  self.Method(u"GetVariableByIndex", [](T& object, int position) { return object.FListed[position]; });
  self.Method(u"GetCount", [](T& object) { return object.FListed.Count(); });
}

void TCZVariablesScriptObject::SetAction(IScriptAction* action) {
  FNamespace = action ? action->GetScriptVariables() : nullptr;
  FNumbered.clear();
  FNumbers.clear();
}

TDispID TCZVariablesScriptObject::GetIDOfName(StringView name) {
  if (SameText(name, u"GetCount") || SameText(name, u"GetVariableByIndex")) ListNames();
  return TInterfacedDispatchWrapper::GetIDOfName(name);
}

THResult TCZVariablesScriptObject::Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments,
                                          Variant& result, TExcepInfo* /*exception*/) {
  const THResult outcome = TInterfacedDispatchWrapper::Invoke(id, flags, arguments, result, nullptr);
  return outcome == DISP_E_EXCEPTION || outcome == DISP_E_BADPARAMCOUNT ? E_FAIL : outcome;
}

std::optional<int> TCZVariablesScriptObject::FindRunTimeMember(StringView name) {
  if (!FNamespace || !FNamespace->IsVariableDefined(name)) return std::nullopt;
  const auto [entry, isNew] = FNumbers.try_emplace(String(name), static_cast<int>(FNumbered.size()));
  if (isNew) FNumbered.emplace_back(name);
  return entry->second;
}

THResult TCZVariablesScriptObject::GetRunTimeMember(int index, Variant& result) {
  result = Resolve(FNamespace, FNumbered.at(index), E_FAIL)->GetAsVariant();
  return S_OK;
}

THResult TCZVariablesScriptObject::PutRunTimeMember(int index, const Variant& value) {
  const Ref<IVariable> variable = Resolve(FNamespace, FNumbered.at(index), E_FAIL);
  SetVariableFromScript(*FNamespace, variable->GetName(), value);
  return S_OK;
}

void TCZVariablesScriptObject::ListNames() {
  using enum TVariableScope;
  FListed.Clear();
  if (!FNamespace) return;
  for (const Ref<IVariable>& variable : FNamespace->AllVariables({vtLocal, vtParameters, vtProject})) {
    FListed.Add(variable->GetName());
  }
}

}  // namespace Norvik::Core
