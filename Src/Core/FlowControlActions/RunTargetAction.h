#pragma once

#include "Core/FlowControlActions/NestedRunAction.h"

namespace Norvik::Core {

/// Runs another target of the project after its dependencies, with values for its parameters.
class TRunActionListAction final : public TNestedRunAction, public IActionRenameVariableReferences {
  CZ_CLASS(TRunActionListAction, TNestedRunAction)
 public:
  /// The `TargetID` of the target.
  String ActionListID;
  bool FailIfActionListEmpty{false};
  /// Lets dependencies that have run already run again.
  bool ResetDependencyChain{false};

  const Ref<ITargetParamValueList>& GetTargetParamValueList() const { return FParamValues; }
  /// Logs and raises when there is no such target.
  void SetActionListByName(StringView name);

  TCZActionType GetActionType() const override { return TCZActionType::atRunActionListAction; }
  String GetFormattedDescription() const override;
  TStringList GetDefinedVariables() const override;
  void RenameVariableReference(const TStringList& renamings) override;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 protected:
  bool Execute() override;
  std::vector<String*> ParameterValues() override;

 private:
  /// Null outside a project.
  Ref<ITargetCollection> Targets() const;
  /// Older files hold the values as "name=value" lines.
  void SetParameters(const TStringList& lines);

  TStringList FParameters;
  Ref<ITargetParamValueList> FParamValues{New<TTargetParamValueList>()};
};

}  // namespace Norvik::Core
