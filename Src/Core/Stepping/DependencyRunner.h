#pragma once

#include "Core/Stepping/DependencyResolver.h"
#include "Core/Stepping/RunScope.h"

namespace Norvik::Core {

/// A parameter of a target could not be given its value.
CZ_EXCEPTION(ETargetParameterException, Exception);

/// Stands for a line break in the stored value of a parameter.
inline constexpr StringView CRLFToken = u"@@-^-@@";

/// Runs a target after its dependencies, on the calling thread. It fills the parameters of each, and hands their out
/// values back. What it has to say is logged by the action that calls the target; without one, nothing is logged.
class TTargetDependencyRunner {
 public:
  /// `variables` expands the parameter values and receives the out values.
  TTargetDependencyRunner(TRunScope scope, Ref<IVariableNameSpace> variables)
      : FScope(std::move(scope)), FVariables(std::move(variables)) {}

  /// From `start`, or without one from the first action. The first dependency that fails or stops the build ends it.
  TRunOutcome Run(ITarget& target, const ITargetParamValueList& values, ICZAction* start = nullptr);

  /// Copies the final values of a target's parameters to the out variables that `values` names. Each result is logged;
  /// the answer holds the errors, one a line.
  String UpdateOutVariables(const ITarget& target, const ITargetParamValueList& values) const;

 private:
  std::vector<TResolvedDependency> ListDependencies(const ITarget& target) const;
  TRunOutcome RunDependency(const TResolvedDependency& entry) const;
  TRunOutcome RunTarget(const TRunScope& scope, ITarget& original, const ITargetParamValueList& values,
                        ICZAction* start) const;
  void FillParameters(const ITarget& target, const ITargetParamValueList& values) const;
  void SetParameter(ITargetParameter& parameter, const ITargetParamValue& value) const;
  void SendMessage(StringView text, TStatusTag tag = TStatusTag::Information) const;

  Ref<ICZAction> Caller() const { return FScope.Callers.empty() ? nullptr : FScope.Callers.back(); }

  const TRunScope FScope;
  const Ref<IVariableNameSpace> FVariables;
};
using ITargetDependencyRunner = TTargetDependencyRunner;

}  // namespace Norvik::Core
