#include "Core/Scripting/UserVariables.h"

#include "Core/Variables/ScriptValues.h"

namespace Norvik::Core {

void TUserVariables::AddVarParam(StringView name, Variant& value) {
  Add(name, {[&value] { return value; }, [&value](const Variant& assigned) { value = assigned; }});
}

TDispID TUserVariables::GetUserVarID(StringView name) {
  if (const TDispID* known = FindValue(FIDs, name)) return *known;
  std::optional<TEntry> entry = Find(String(name));
  return entry ? Add(name, std::move(*entry)) : DISPID_UNKNOWN;
}

Variant TUserVariables::GetUserVar(TDispID id) { return FEntries.at(id).Read(); }

THResult TUserVariables::SetUserVar(TDispID id, const Variant& value) {
  FEntries.at(id).Write(value);
  return S_OK;
}

std::optional<TUserVariables::TEntry> TUserVariables::Find(const String& name) const {
  const auto refuse = [name](const Variant&) { throw EInvalidOperation(u"Cannot assign to the set " + name); };
  if (const int index = FAction ? FAction->GetPropSetID(name) : -1; index >= 0) {
    return TEntry{[=, this] { return FAction->GetPropSetValue(name, index).value_or(Variant()); }, refuse};
  }
  if (const int index = FAction ? FAction->GetFileSetID(name) : -1; index >= 0) {
    return TEntry{[=, this] { return FAction->GetFileSetValue(name, index); }, refuse};
  }
  if (!FVariables || !FVariables->IsVariableDefined(name)) return std::nullopt;
  return TEntry{[=, this] { return FVariables->GetVariableValue(name); },
                [=, this](const Variant& value) { SetVariableFromScript(*FVariables, name, value); }};
}

TDispID TUserVariables::Add(StringView name, TEntry entry) {
  const auto id = static_cast<TDispID>(FEntries.size());
  FEntries.push_back(std::move(entry));
  FIDs.emplace(name, id);
  return id;
}

}  // namespace Norvik::Core
