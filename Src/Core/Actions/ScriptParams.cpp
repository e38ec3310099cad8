#include "Core/Actions/ScriptParams.h"

namespace Norvik::Core {

TScriptParameter* TScriptParams::GetParam(int index) {
  return index >= 0 && index < GetCount() ? &FParams[index] : nullptr;
}

TScriptParameter* TScriptParams::GetParamByName(StringView name) {
  const auto found = std::ranges::find_if(FParams, [&](const auto& param) { return SameText(param.Name, name); });
  return found == FParams.end() ? nullptr : &*found;
}

TScriptParameter& TScriptParams::AddParam(StringView name, TScriptParamType passing, StringView typeName) {
  TScriptParameter declared{
      .Name = String(name), .IsVar = passing == TScriptParamType::ptVar, .TypeName = String(typeName)};
  TScriptParameter* existing = GetParamByName(name);
  return (existing ? *existing : FParams.emplace_back()) = std::move(declared);
}

void TScriptParams::DeleteParam(int index) { FParams.erase(FParams.begin() + CheckedIndex(index, FParams.size())); }

}  // namespace Norvik::Core
