#include "Core/Expressions/ExpressionExpander.h"

#include "Core/Expressions/ExpressionEngine.h"
#include "Core/Variables/AntiRecursion.h"

namespace Norvik::Core {
namespace {

void CollectVariables(const TExpressionNode& node, std::vector<Ref<IVariable>>& variables) {
  if (node.Variable) variables.push_back(node.Variable);
  for (const TExpressionNode& child : node.ChildNodes) CollectVariables(child, variables);
}

}  // namespace

String TExpansion::Take(TExpandErrors errors) && {
  if (!Succeeded() && errors == TExpandErrors::Raise) throw EInvalidExpressionException(Error);
  return std::move(Text);
}

TExpansion TExpressionExpander::TryExpand(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                          const TExpansionSettings& settings) {
  Assert(variables || (settings.UseDefaults && text.empty()), u"Need a variable namespace");
  if (!MayHoldReferences(text)) return {.Text = String(text), .IsPlain = true};

  TVariableAntiRecursion ownGuard;
  return TExpressionEngine(project, *variables, settings.Guard ? *settings.Guard : ownGuard, settings).TryExpand(text);
}

String TExpressionExpander::ExpandExpression(IExpressionProject* project, IVariableNameSpace* variables,
                                             StringView text, TExpandErrors errors, IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.Guard = guard}).Take(errors);
}

String TExpressionExpander::ExpandExpressionDefault(IExpressionProject* project, IVariableNameSpace* variables,
                                                    StringView text, TExpandErrors errors,
                                                    IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.UseDefaults = true, .Guard = guard}).Take(errors);
}

String TExpressionExpander::SafeExpandExpression(IExpressionProject* project, IVariableNameSpace* variables,
                                                 StringView text, TExpandErrors errors, IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.MaskPasswords = true, .Guard = guard}).Take(errors);
}

String TExpressionExpander::ExpandExpressionWithOptions(const TExpressionOptions& options, IExpressionProject* project,
                                                        IVariableNameSpace* variables, StringView text,
                                                        TExpandErrors errors) {
  return TryExpand(project, variables, text, {.Options = options}).Take(errors);
}

std::vector<Ref<IVariable>> TExpressionExpander::ReferencedVariables(IExpressionProject* project,
                                                                     IVariableNameSpace& variables, StringView text) {
  std::vector<Ref<IVariable>> referenced;
  if (!MayHoldReferences(text)) return referenced;

  TVariableAntiRecursion guard;
  TExpressionResolver resolver(project, variables, {guard});
  try {
    CollectVariables(TExpressionParser(text, resolver).Parse().AST, referenced);
  } catch (const EInvalidExpressionException&) {
    // Nested too deeply: expanding the text will say so.
  }
  return referenced;
}

}  // namespace Norvik::Core
