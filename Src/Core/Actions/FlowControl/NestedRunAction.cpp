/*
 * Lets an action run another target and keeps the outcome in FOutcome, from which its errors and
 * stop result are answered.
 */
#include "Core/Actions/FlowControl/NestedRunAction.h"

#include "Core/Stepping/TargetRunner.h"

namespace Norvik::Core {

void TNestedRunAction::Describe(TClassBuilder<TNestedRunAction>&) {}

// No value means that the nested run didn't stop the build.
std::optional<bool> TNestedRunAction::GetBuildStoppedResult() const {
  return FOutcome.BuildStopped() ? std::optional(FOutcome.Result()) : std::nullopt;
}

String TNestedRunAction::GetErrors() const {
  return FOutcome.Failure ? FOutcome.ErrorTexts().Errors : Inherited::GetErrors();
}

String TNestedRunAction::GetErrorActionDescription() {
  const String description = FOutcome.ErrorTexts().Description;
  return description.empty() ? Inherited::GetErrorActionDescription() : description;
}

// Clears the previous outcome first, so that a repeated action doesn't report old errors.
void TNestedRunAction::StartAction(ICZActionContext& context) {
  FOutcome = {};
  Inherited::StartAction(context);
}

// Extends a copy of the current scope: this action joins the callers, and a depth of 2 becomes 3.
TRunScope TNestedRunAction::NestedScope() {
  TRunScope scope = TTargetRunner::Of(*this)->Scope();
  scope.Callers.emplace_back(this);
  ++scope.CallDepth;
  return scope;
}

// The reference answered is to FOutcome, so the next run or start overwrites it.
const TRunOutcome& TNestedRunAction::RunNested(TRunScope scope, Ref<IVariableNameSpace> variables, ITarget& target,
                                               const ITargetParamValueList& values) {
  return FOutcome = TTargetDependencyRunner(std::move(scope), std::move(variables)).Run(target, values);
}

}  // namespace Norvik::Core
