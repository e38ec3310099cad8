#pragma once

#include "Core/Variables/Expressions/RootDescriptor.h"
#include "Core/Variables/Expressions/VariableDescriptors.h"

namespace Norvik::Core {

/// Tells the parser what the first name of a reference stands for. It serves one expansion.
class TExpressionResolver {
 public:
  /// What is looked for first. After that the order is object, namespace, variable.
  enum class THint { None, Namespace, Variable };

  /// At most one of these is set.
  struct TResolution {
    Ref<IDescriptor> Object;
    Ref<TVariableNamespaceDescriptor> Namespace;
    Ref<IVariable> Variable;
  };

  TExpressionResolver(IExpressionProject* project, IVariableNameSpace& variables, TReadingContext context)
      : FProject(project), FVariables(variables), FContext(context) {}

  TResolution Resolve(StringView name, THint hint);
  /// Where the search for a variable's members begins.
  Ref<IDescriptor> Describe(const Ref<IVariable>& variable) const;

  IVariableNameSpace& Variables() const { return FVariables; }
  const TReadingContext& Context() const { return FContext; }

 private:
  Ref<IDescriptor> FindObject(StringView name);
  Ref<TVariableNamespaceDescriptor> FindNamespace(StringView name) const;

  IExpressionProject* FProject;
  IVariableNameSpace& FVariables;
  TReadingContext FContext;
  /// Most texts need none.
  Ref<TRootDescriptor> FRoot;
};

}  // namespace Norvik::Core
