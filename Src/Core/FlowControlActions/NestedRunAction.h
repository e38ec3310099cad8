#pragma once

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Stepping/DependencyRunner.h"

namespace Norvik::Core {

/// The base of the actions that run a target inside their own run, on the same thread. The stepper reaches the
/// innermost action by itself, so stops, steps and terminations need no forwarding.
class TNestedRunAction : public TCZAction, public INestedRunAction, public IActionSearchInternals {
  CZ_CLASS(TNestedRunAction, TCZAction)
 public:
  std::optional<bool> GetBuildStoppedResult() const override;
  std::optional<TActionRun> GetFailedAction() const override;
  /// After a failure in the nested run, these two tell of the action that failed there.
  String GetErrors() const override;
  Os::TTrace GetErrorTrace() const override;
  String GetErrorActionDescription() override;
  void DoInternalSearch(const TSearchTest& matches, const TSearchHit& found) override;
  void DoInternalReplace(StringView propertyPath, StringView text, StringView replacement, TCase letterCase) override;

 protected:
  void StartAction(ICZActionContext& context, TActionRunState& run) override;
  /// The values that the action hands to the target, for searching and replacing.
  virtual std::vector<String*> ParameterValues() = 0;
  void BeforeActionExecute() override { FOutcome = {}; }

  /// The scope of this action's own run, one call deeper. Change what is to differ, and hand it to `RunNested`.
  TRunScope NestedScope();
  /// `variables` expands `values` and receives their out values.
  const TRunOutcome& RunNested(TRunScope scope, Ref<IVariableNameSpace> variables, ITarget& target,
                               const ITargetParamValueList& values);

 private:
  TRunOutcome FOutcome;
};

}  // namespace Norvik::Core
