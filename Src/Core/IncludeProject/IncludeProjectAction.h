#pragma once

#include "Core/FlowControlActions/NestedRunAction.h"
#include "Core/IncludeProject/ProjectParameters.h"

namespace Norvik::Core {

class TIncludedProject;

/// Runs a target of another project file as a part of this build. The file is read anew each time.
class TIncludeProjectAction final : public TNestedRunAction, public IActionRenameVariableReferences {
  CZ_CLASS(TIncludeProjectAction, TNestedRunAction)
 public:
  String ProjectFile;
  bool ShareHostVariableNameSpace{true};
  /// The name of the target; empty for the start target.
  String RunActionList;
  bool FailIfUndefinedVars{false};
  bool LogParameters{false};
  Ref<IProjectParameterCollection> Params{New<TProjectParameterCollection>()};

  /// That of the included project, where `GetProjectFileName` gives the action's own.
  String GetIncludedFileName() const { return ExpandExpression(ProjectFile, TExpandErrors::Ignore); }

  TCZActionType GetActionType() const override { return TCZActionType::atIncludeProjectAction; }
  String GetFormattedDescription() const override;
  void RenameVariableReference(const TStringList& renamings) override;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 protected:
  bool Execute() override;
  std::vector<String*> ParameterValues() override;

 private:
  /// The expanded parameters, by where they go.
  struct TArguments {
    TTargetParamValueList ForTarget;
    /// The included project's variables by name, with what the caller's expansion made of their values.
    struct TVariableValue {
      String Name;
      Os::TTracedText Value;
    };
    std::vector<TVariableValue> ForVariables;
  };

  bool Include(TIncludedProject& included, StringView fileName);
  bool ExpandParameters(const TIncludedProject& included, const ITarget* target, TArguments& arguments);
  bool PrepareVariables(TIncludedProject& included, const TArguments& arguments);
  TRunScope ScopeFor(const TIncludedProject& included);
  bool RunTarget(const TIncludedProject& included, ITarget& target, const ITargetParamValueList& values);
  bool UpdateOutVariables(const TIncludedProject& included, const ITarget& target);
};

}  // namespace Norvik::Core
