/*
 * Looks a name up as object, namespace or variable, trying the hinted kind first. Objects and
 * namespaces come back as descriptors, which the parser asks for members; `Describe` makes one for
 * a variable.
 */
#include "Core/Variables/Expressions/ExpressionResolver.h"

#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {

TExpressionResolver::TResolution TExpressionResolver::Resolve(StringView name, THint hint) {
  if (hint == THint::Variable) {
    if (auto variable = FVariables.ResolveVariable(name)) return {.Variable = std::move(variable)};
  } else if (hint == THint::Namespace) {
    if (auto space = FindNamespace(name)) return {.Namespace = std::move(space)};
  }
  if (auto object = FindObject(name)) return {.Object = std::move(object)};
  // With a namespace hint this search has already failed above.
  if (hint != THint::Namespace) {
    if (auto space = FindNamespace(name)) return {.Namespace = std::move(space)};
  }
  // All three fields are empty when this finds nothing either.
  return {.Variable = FVariables.ResolveVariable(name)};
}

Ref<IDescriptor> TExpressionResolver::Describe(const Ref<IVariable>& variable) const {
  return variable ? New<TVariableDescriptor>(variable, FContext) : nullptr;
}

Ref<IDescriptor> TExpressionResolver::FindObject(StringView name) {
  // Built at the first object lookup and kept for later ones.
  if (!FRoot) FRoot = New<TRootDescriptor>(FProject);
  return FRoot->TryGetMember(name);
}

Ref<TVariableNamespaceDescriptor> TExpressionResolver::FindNamespace(StringView name) const {
  Ref<IVariableNameSpace> space = FVariables.ResolveNamespace(name);
  return space ? New<TVariableNamespaceDescriptor>(std::move(space), FContext) : nullptr;
}

}  // namespace Norvik::Core
