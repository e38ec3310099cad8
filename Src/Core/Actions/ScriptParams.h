#pragma once

// The parameters through which the build and one of an action's scripts exchange values.

#include "Core/ScriptObjects/ScriptAction.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// A script may change a `ptVar` parameter, and the build reads it back.
CZ_ENUM(TScriptParamType, ptConst, ptVar);
CZ_ENUM(TScriptType, stProcedure, stFunction);

/// A parameter as an action's table declares it.
struct TScriptParamInfo {
  StringView Name;
  TScriptParamType ParamType{TScriptParamType::ptConst};
  /// Such as "Boolean"; empty for none.
  StringView TypeName;
};

using ICZActionScriptParameter = TScriptParam;

/// An ordered list in which no name occurs twice. Names ignore case, and are found by an index, so that an event of
/// many thousand parameters is declared in linear time. A parameter's name is not changed in place.
class TScriptParams {
 public:
  TScriptType ScriptType{TScriptType::stProcedure};

  int GetCount() const { return static_cast<int>(FParams.size()); }
  /// Both answer null when there is none.
  TScriptParam* GetParam(int index);
  TScriptParam* GetParamByName(StringView name);
  /// Appends a parameter, or declares the one of that name anew. The reference holds until one is added or deleted.
  TScriptParam& AddParam(StringView name, TScriptParamType passing, StringView typeName = {});
  void DeleteParam(int index);
  void Clear() {
    FParams.clear();
    FIndex.clear();
  }

  auto begin() { return FParams.begin(); }
  auto end() { return FParams.end(); }
  auto begin() const { return FParams.begin(); }
  auto end() const { return FParams.end(); }

 private:
  std::vector<TScriptParam> FParams;
  /// The place of each name in `FParams`.
  TTextMap<size_t> FIndex;
};
using ICZActionScriptParams = TScriptParams;

}  // namespace Norvik::Core
