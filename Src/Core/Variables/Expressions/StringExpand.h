#pragma once

#include "Core/Variables/VariableTypes.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

struct TVariableFilter {
  /// Leaves out macros, and the variables that are not in one of `UpdatableScopes`.
  bool EditableOnly{false};
  /// Empty stands for every scope but the system's.
  TVariableScopes UpdatableScopes;
  /// Empty stands for all.
  TVariableTypes Types;
};

struct TListedVariable {
  String Name;
  TVariableType Type;
};

/// What an editor needs of the owner of a text, such as an action: to expand the text, and to offer the variables that
/// it can refer to.
class IStringExpand : public virtual IInterface {
 public:
  virtual String ExpandString(StringView text, TExpandErrors errors) const = 0;
  virtual String ExpandStringWithDefaultValues(StringView text, TExpandErrors errors) const = 0;
  /// Null when there are no variables.
  virtual Ref<TVariableNamespace> GetVariableNameSpace() const = 0;

  /// The nearest namespace first.
  std::vector<TListedVariable> GetVariablesList(const TVariableFilter& filter = {}) const;
  std::vector<TListedVariable> GetDateTimeVariables(TVariableFilter filter = {}) const;
  /// Sorted "name=text" lines. The default stands in for an empty value.
  TStringList GetVariablesNameDefaultValuePairs() const;
};

}  // namespace Norvik::Core
