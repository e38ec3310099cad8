#pragma once

#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// Those of all the variables that an action sees.
inline TStringList SortedVariableNames(const TCZAction& action) {
  TStringList names;
  for (const TListedVariable& variable : action.GetVariablesList()) names.Add(variable.Name);
  names.Sort();
  return names;
}

/// Each of `renamings` is "old=new".
inline String Renamed(StringView name, const TStringList& renamings) {
  const int index = renamings.IndexOfName(name);
  return index < 0 ? String(name) : renamings.ValueAt(index);
}

inline void RenameAll(TStringList& names, const TStringList& renamings) {
  for (int i = 0; i < names.Count(); ++i) names.Put(i, Renamed(names[i], renamings));
}

}  // namespace Norvik::FilePackage
