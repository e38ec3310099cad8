/*
 * Makes variables and their namespace available to expressions. The namespace descriptor turns a
 * name into a variable descriptor, which reads its variable only when the value is asked for. The
 * reading context goes along: its guard is passed to each read, and its masking flag decides
 * whether passwords are shown.
 */
#include "Core/Variables/Expressions/VariableDescriptors.h"

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {
namespace {

// Integers count as Float, so they too offer Round, Floor and Ceil; a type without a case here is
// treated as text.
TValueType ValueTypeOf(TVariableType type) {
  switch (type) {
    case TVariableType::btInteger:
    case TVariableType::btDouble: return TValueType::Float;
    case TVariableType::btDateTime: return TValueType::DateTime;
    case TVariableType::btBoolean: return TValueType::Boolean;
    default: return TValueType::Text;
  }
}

// Passed to IVariable::Read as the way to expand nested references. It hands on the caller's
// guard, so that nested expansion runs under the same one.
String ExpandMasked(IVariableNameSpace* variables, StringView text, IVariableAntiRecursion& guard,
                    TExpandErrors errors) {
  return TExpressionExpander::SafeExpandExpression(variables ? variables->GetProject() : nullptr, variables, text,
                                                   errors, &guard);
}

}  // namespace

// The base class is initialised before the members, so the type is read while the parameter still
// holds the variable; the move comes after.
TVariableDescriptor::TVariableDescriptor(Ref<IVariable> variable, const TReadingContext& context)
    : TValueDescriptor(ValueTypeOf(variable->GetVariableType())), FVariable(std::move(variable)), FContext(context) {}

String TVariableDescriptor::GetDescription() const { return FVariable->GetComment(); }

String TVariableDescriptor::GetReturnTypeName() const {
  // Goes by the variable's own type, since ValueType no longer tells an integer from a double.
  const TVariableType type = FVariable->GetVariableType();
  return type == TVariableType::btDouble ? u"float" : LowerCase(VariableTypeName(type));
}

TVariableReading TVariableDescriptor::Reading() const {
  return FContext.MaskPasswords
             ? FVariable->Read(ExpandMasked, FContext.Guard, TExpandErrors::Raise, IVariable::TMacroResult::Discard)
             : FVariable->Read(FContext.Guard);
}

Variant TVariableDescriptor::GetValue() {
  // Tested before the read, so a masked password is not read at all, and the mask is returned
  // whatever the variable's type.
  if (FContext.MaskPasswords && FVariable->GetIsPassword()) return ShortPasswordMask;
  const TVariableReading reading = Reading();
  switch (ValueType()) {
    case TValueType::Float: return reading.Value.AsDouble();
    case TValueType::DateTime: return reading.Value.AsDateTime();
    case TValueType::Boolean: return reading.Value.AsBoolean();
    default: return reading.Text();
  }
}

Os::TTracedText TVariableDescriptor::ToTraced() {
  // Only text is traced from the variable itself. The password test has to be repeated here,
  // because the line below bypasses GetValue and would give out the real text.
  if (ValueType() != TValueType::Text || (FContext.MaskPasswords && FVariable->GetIsPassword()))
    return TValueDescriptor::ToTraced();
  return Reading().Traced();
}

std::vector<String> TVariableNamespaceDescriptor::GetMemberNames() const {
  std::vector<String> names;
  for (const Ref<IVariable>& variable : VariableNamespace->Variables()) names.push_back(variable->GetName());
  return names;
}

Ref<IDescriptor> TVariableNamespaceDescriptor::TryGetMember(StringView name) {
  Ref<IVariable> variable = VariableNamespace->GetVariable(name);
  return variable ? New<TVariableDescriptor>(std::move(variable), FContext) : nullptr;
}

}  // namespace Norvik::Core
