#pragma once

#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {

CZ_ENUM(TTargetParamType, paString, paInteger, paFloat, paBoolean, paDateTime);

/// A variable that the caller of a target gives a value. Its scope is always `vtParameters`.
class TTargetParameter final : public TCustomVariable {
  CZ_CLASS(TTargetParameter, TCustomVariable)
 public:
  TTargetParameter();

  /// Unless empty, the variable that the runner returns the value to.
  String ReturnValueTo;
  /// Its position in editors.
  int DisplayOrder{0};

  TTargetParamType GetParamType() const { return FParamType; }
  /// Sets the variable type to match.
  void SetParamType(TTargetParamType type);

  void SetVariableScope(TVariableScope) override {}
  Ref<IVariable> Clone() const override;

 private:
  TTargetParamType FParamType{TTargetParamType::paString};
};
using ITargetParameter = TTargetParameter;

/// The namespace of a target's parameters, which hide the project's variables of the same names.
class TTargetParametersCollection final : public TVariableNamespace {
  CZ_CLASS(TTargetParametersCollection, TVariableNamespace)
 public:
  TTargetParametersCollection() : TVariableNamespace(u"TargetParameters", TVariableScope::vtParameters) {}

  Ref<ITargetParameter> AddNewParameter(StringView name);
  void AddExistingParameter(const Ref<ITargetParameter>& parameter) { AddVariable(parameter); }
  /// Does nothing for null.
  void RemoveParam(const ITargetParameter* parameter);
  /// Null when there is none.
  Ref<ITargetParameter> GetParamByName(StringView name) const { return GetVariable(name).As<ITargetParameter>(); }
  /// In name order.
  std::vector<Ref<ITargetParameter>> ToList() const;

  /// With clones of the parameters, and without a parent.
  Ref<TTargetParametersCollection> Clone() const;
  Ref<IVariableNameSpace> ThreadSafeClone() const override { return Clone(); }

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
};
using ITargetParametersCollection = TTargetParametersCollection;

}  // namespace Norvik::Core
