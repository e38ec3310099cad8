/*
 * Keeps the outcome of a target that was run inside this action, and answers for it. A derived
 * action takes NestedScope, changes what it needs and calls RunNested; afterwards the error, trace
 * and description queries read the stored outcome, and fall back to the base where it holds
 * nothing for them.
 */
#include "Core/FlowControlActions/NestedRunAction.h"

#include "Core/Stepping/TargetRunner.h"

namespace Norvik::Core {
namespace {

constexpr StringView ValuePath = u"Parameter.Value";

}  // namespace

void TNestedRunAction::Describe(TClassBuilder<TNestedRunAction>&) {}

std::optional<bool> TNestedRunAction::GetBuildStoppedResult() const {
  // No value means that the build was not stopped; false means that it was, with a failing result.
  return FOutcome.BuildStopped() ? std::optional(FOutcome.Result()) : std::nullopt;
}

std::optional<INestedRunAction::TActionRun> TNestedRunAction::GetFailedAction() const {
  if (!FOutcome.Failure || FOutcome.Failure->ActionID.empty()) return std::nullopt;
  return TActionRun{FOutcome.Failure->ActionID, FOutcome.Failure->ActionInstance};
}

String TNestedRunAction::GetErrors() const {
  return FOutcome.Failure ? FOutcome.ErrorTexts().Errors : Inherited::GetErrors();
}

Os::TTrace TNestedRunAction::GetErrorTrace() const {
  return FOutcome.Failure ? FOutcome.ErrorTexts().Trace : Inherited::GetErrorTrace();
}

String TNestedRunAction::GetErrorActionDescription() {
  const String description = FOutcome.ErrorTexts().Description;
  return description.empty() ? Inherited::GetErrorActionDescription() : description;
}

void TNestedRunAction::StartAction(ICZActionContext& context, TActionRunState& run) {
  // Cleared before the base starts, so that an earlier run's failure is not taken for this one's.
  FOutcome = {};
  Inherited::StartAction(context, run);
}

void TNestedRunAction::DoInternalSearch(const TSearchTest& matches, const TSearchHit& found) {
  for (const String* value : ParameterValues()) {
    if (matches(*value)) found(ValuePath, *value);
  }
}

void TNestedRunAction::DoInternalReplace(StringView propertyPath, StringView text, StringView replacement,
                                         TCase letterCase) {
  if (!SameText(propertyPath, ValuePath)) return;
  for (String* value : ParameterValues()) {
    if (letterCase == TCase::Ignore ? SameText(*value, text) : *value == text) *value = replacement;
  }
}

TRunScope TNestedRunAction::NestedScope() {
  // A copy, so the added caller and the deeper call do not touch the scope of the run that this
  // action is in.
  TRunScope scope = TTargetRunner::Of(*this)->Scope();
  scope.Callers.emplace_back(this);
  ++scope.CallDepth;
  return scope;
}

const TRunOutcome& TNestedRunAction::RunNested(TRunScope scope, Ref<IVariableNameSpace> variables, ITarget& target,
                                               const ITargetParamValueList& values) {
  // The reference that goes back is to FOutcome, so its contents hold only until the next run or
  // start overwrites them.
  return FOutcome = TTargetDependencyRunner(std::move(scope), std::move(variables)).Run(target, values);
}

}  // namespace Norvik::Core
