#include "Core/Actions/ScriptParams.h"

namespace Norvik::Core {

TScriptParam* TScriptParams::GetParam(int index) {
  return index >= 0 && index < GetCount() ? &FParams[index] : nullptr;
}

TScriptParam* TScriptParams::GetParamByName(StringView name) {
  const size_t* index = FindValue(FIndex, name);
  return index ? &FParams[*index] : nullptr;
}

TScriptParam& TScriptParams::AddParam(StringView name, TScriptParamType passing, StringView typeName) {
  TScriptParam declared{
      .Name = String(name), .IsVar = passing == TScriptParamType::ptVar, .TypeName = String(typeName)};
  const auto [place, isNew] = FIndex.try_emplace(declared.Name, FParams.size());
  return (isNew ? FParams.emplace_back() : FParams[place->second]) = std::move(declared);
}

void TScriptParams::DeleteParam(int index) {
  FParams.erase(FParams.begin() + CheckedIndex(index, FParams.size()));
  FIndex.clear();
  for (size_t place = 0; place < FParams.size(); ++place) FIndex.emplace(FParams[place].Name, place);
}

}  // namespace Norvik::Core
