#include "Core/Project/TargetParameters.h"

namespace Norvik::Core {

void TTargetParameter::Describe(TClassBuilder<TTargetParameter>& self) {
  using T = TTargetParameter;
  self.StoredAs(u"target.parameter");
  self.Property(u"Name", &T::GetName, &T::SetName);
  self.Property(u"AsVariant", &T::GetAsVariant, &T::SetAsVariant).NotStored();
  self.Property(u"ParamType", &T::GetParamType, &T::SetParamType).Default(TTargetParamType::paString);
  CZ_PROPERTY(self, ReturnValueTo).TypeName(u"TVariableName");
  CZ_PROPERTY(self, DisplayOrder);
  self.Property(u"DefaultValue", &T::GetDefaultValue, &T::SetDefaultValue).StoredIf<T>(std::not_fn(&T::GetIsPassword));
}

TTargetParameter::TTargetParameter() {
  TCustomVariable::SetVariableScope(TVariableScope::vtParameters);
  SetParamType(TTargetParamType::paString);
}

void TTargetParameter::SetParamType(TTargetParamType type) {
  using enum TVariableType;
  static constexpr TVariableType VariableTypes[] = {btString, btInteger, btDouble, btBoolean, btDateTime};
  SetVariableType(VariableTypes[CheckedIndex(static_cast<int>(type), std::size(VariableTypes))]);
  FParamType = type;
}

Ref<IVariable> TTargetParameter::Clone() const {
  const auto copy = New<TTargetParameter>();
  copy->CopyFrom(*this);
  copy->SetParamType(FParamType);
  copy->ReturnValueTo = ReturnValueTo;
  copy->DisplayOrder = DisplayOrder;
  return copy;
}

void TTargetParametersCollection::Describe(TClassBuilder<TTargetParametersCollection>& self) {
  self.StoredAs(u"target.parameters");
}

Ref<ITargetParameter> TTargetParametersCollection::AddNewParameter(StringView name) {
  auto parameter = New<TTargetParameter>();
  parameter->SetName(name);
  AddExistingParameter(parameter);
  return parameter;
}

void TTargetParametersCollection::RemoveParam(const ITargetParameter* parameter) {
  if (parameter) RemoveVariable(parameter->GetName());
}

std::vector<Ref<ITargetParameter>> TTargetParametersCollection::ToList() const {
  std::vector<Ref<ITargetParameter>> parameters;
  for (const Ref<IVariable>& variable : Variables()) {
    if (auto parameter = variable.As<ITargetParameter>()) parameters.push_back(std::move(parameter));
  }
  return parameters;
}

Ref<TTargetParametersCollection> TTargetParametersCollection::Clone() const {
  auto copy = New<TTargetParametersCollection>();
  copy->SetName(u"ClonedTargetParameters");
  for (const Ref<IVariable>& variable : Variables()) copy->AddVariable(variable->Clone());
  return copy;
}

void TTargetParametersCollection::GetChildren(const TSerializeChildProc& visit) {
  for (const Ref<ITargetParameter>& parameter : ToList()) visit(*parameter);
}

void TTargetParametersCollection::AddChildObject(const Ref<ISerializable>& child) {
  if (const auto parameter = child.As<ITargetParameter>()) AddExistingParameter(parameter);
}

}  // namespace Norvik::Core
