#pragma once

#include "Core/Variables/Expressions/ValueDescriptors.h"
#include "Core/Variables/VariableTypes.h"
#include "Platform/Files/WrittenPath.h"

namespace Norvik::Core {

struct TVariableReading;

/// How one expansion reads variables. It must outlive the descriptors that refer to it.
struct TReadingContext {
  IVariableAntiRecursion& Guard;
  bool MaskPasswords{false};
};

/// A variable as its members see it: its text is not expanded again, and an integer counts as a float.
class TVariableDescriptor final : public TValueDescriptor {
 public:
  TVariableDescriptor(Ref<IVariable> variable, const TReadingContext& context);

  String GetDescription() const override;
  StringView GetObjectTypeName() const override { return u"variable"; }
  String GetReturnTypeName() const override;
  Variant GetValue() override;
  /// A text keeps the record that it was made with, so that "%D.ToLower%" is judged by what D was written as.
  Os::TTracedText ToTraced() override;

 private:
  TVariableReading Reading() const;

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
