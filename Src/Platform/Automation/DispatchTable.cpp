#include "Platform/Automation/DispatchTable.h"

#include <algorithm>
#include <limits>

namespace Norvik {

void TDispatchTable::Add(StringView name, TMemberKind kind, TDispatchRow::THandler read, TDispatchRow::THandler write) {
  Assert(FByName.try_emplace(String(name), FRows.size()).second, u"Two script members are called " + name);
  FRows.push_back({NextID++, kind, std::move(read), std::move(write)});
}

void TDispatchTable::Default() { NextID = std::exchange(FRows.back().ID, DISPID_VALUE); }

const TDispatchRow* TDispatchTable::Find(StringView name) const {
  const size_t* position = FindValue(FByName, name);
  return position ? &FRows[*position] : nullptr;
}

const TDispatchRow* TDispatchTable::Find(TDispID id) const {
  const auto row = std::ranges::find(FRows, id, &TDispatchRow::ID);
  return row == FRows.end() ? nullptr : &*row;
}

TDispID TInterfacedDispatchWrapper::GetIDOfName(StringView name) {
  const TDispatchTable& table = Members();
  if (const TDispatchRow* row = table.Find(name)) return row->ID;
  const std::optional<int> index = FindRunTimeMember(name);
  if (!index || *index < 0 || *index > std::numeric_limits<TDispID>::max() - table.FirstRunTimeID) {
    return DISPID_UNKNOWN;
  }
  return table.FirstRunTimeID + *index;
}

std::optional<TMemberKind> TInterfacedDispatchWrapper::GetMemberKind(TDispID id) {
  if (id >= Members().FirstRunTimeID) return TMemberKind::Property;
  const TDispatchRow* row = Members().Find(id);
  return row ? std::optional(row->Kind) : std::nullopt;
}

THResult TInterfacedDispatchWrapper::InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) {
  const TDispatchTable& table = Members();
  if (id >= table.FirstRunTimeID) return GetRunTimeMember(id - table.FirstRunTimeID, result);
  const TDispatchRow* row = table.Find(id);
  if (!row) return E_FAIL;

  if (row->Kind == TMemberKind::Property) arguments = {};
  if (!row->Read.Arity.Allows(arguments.size())) return DISP_E_BADPARAMCOUNT;
  result = row->Read.Call(*this, arguments);
  if (result.IsObject() && !result.AsObject()) result = Variant::Null();
  return S_OK;
}

THResult TInterfacedDispatchWrapper::InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) {
  const TDispatchTable& table = Members();
  if (id >= table.FirstRunTimeID) return PutRunTimeMember(id - table.FirstRunTimeID, value);
  const TDispatchRow* row = table.Find(id);
  if (!row || !row->Write.Call) return E_FAIL;

  std::vector<Variant> arguments(indexes.begin(), indexes.end());
  arguments.push_back(value);
  if (!row->Write.Arity.Allows(arguments.size())) return DISP_E_BADPARAMCOUNT;
  row->Write.Call(*this, arguments);
  return S_OK;
}

}  // namespace Norvik
