#pragma once

#include "Core/Variables/Expressions/ValueDescriptors.h"
#include "Core/Variables/VariableTypes.h"
#include "Platform/Files/WrittenPath.h"

namespace Norvik::Core {

/// How one expansion reads variables. It must outlive the descriptors that refer to it.
struct TReadingContext {
  IVariableAntiRecursion& Guard;
  bool MaskPasswords{false};
  /// Where a variable that a member chain reads puts its value with the record that it was made with, while the
  /// expansion records (`TExpansionSettings::Trace`), so that "%D.ToLower%" is judged by what D was written as.
  mutable std::vector<Os::TTracedText>* Read{nullptr};
};

/// A variable as its members see it: its text is not expanded again, and an integer counts as a float.
class TVariableDescriptor final : public TValueDescriptor {
 public:
  TVariableDescriptor(Ref<IVariable> variable, const TReadingContext& context);

  String GetDescription() const override;
  StringView GetObjectTypeName() const override { return u"variable"; }
  String GetReturnTypeName() const override;
  Variant GetValue() override;

 private:
  Ref<IVariable> FVariable;
  const TReadingContext& FContext;
};

/// A namespace, whose members are its own variables.
class TVariableNamespaceDescriptor final : public TBaseDescriptor {
 public:
  TVariableNamespaceDescriptor(Ref<IVariableNameSpace> variables, const TReadingContext& context)
      : VariableNamespace(std::move(variables)), FContext(context) {}

  const Ref<IVariableNameSpace> VariableNamespace;

  StringView GetObjectTypeName() const override { return u"namespace"; }
  std::vector<String> GetMemberNames() const override;
  Ref<IDescriptor> TryGetMember(StringView name) override;
  Variant GetValue() override { throw Exception(u"Namespace does not have a value."); }

 private:
  const TReadingContext& FContext;
};

}  // namespace Norvik::Core
