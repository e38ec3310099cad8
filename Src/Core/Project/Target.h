#pragma once

#include <atomic>
#include <mutex>

#include "Core/Actions/RootAction.h"
#include "Core/Classes/RunStatus.h"
#include "Core/Project/ActionTree.h"
#include "Core/Project/TargetDependencies.h"
#include "Core/Project/TargetParameters.h"

namespace Norvik::Core {

class TCZProject;
using ICZProject = TCZProject;

/// An action that is made from a definition in a custom action package.
class ICZCustomUserAction : public virtual IInterface {
 public:
  /// Takes over what has changed in the definition.
  virtual void ReloadFromActionDef() = 0;
  /// The type id that the project gave it, which a missing definition leaves unused; empty when it gave none.
  virtual String GetGivenTypeID() const = 0;
};

/// A named tree of actions that runs as a unit, with its parameters and the targets that it depends on. Its actions
/// see the parameters, and behind those the project's variables. "Action list" is the older word for a target.
class TTarget final : public TSerializableObject {
  CZ_CLASS(TTarget, TSerializableObject)
 public:
  explicit TTarget(StringView name = {});
  /// The target that one branch of a parallel group runs in. Its actions see `variables`.
  static Ref<TTarget> NewPseudoTarget(StringView targetID, IVariableNameSpace* variables);

  String Name;
  /// What dependencies and Run Target actions refer to. At first it is the object id.
  String TargetID{GetObjectID()};
  bool IsMain{false};
  bool IsFailure{false};
  /// It belongs to an included project, and these two say who runs it.
  bool IsIncluded{false};
  String ParentID;
  String ParentInstanceID;

  std::atomic<TTargetState> Status{TTargetState::asStopped};
  /// Counts the runs.
  std::atomic<int> RunInstance{0};

  bool GetIsPseudoActionList() const { return FIsPseudo; }
  const Ref<IRootAction>& GetRootAction() const { return FRootAction; }
  const Ref<ITargetParametersCollection>& GetParameters() const { return FParameters; }
  const Ref<ITargetDependencies>& GetDependencies() const { return FDependencies; }
  void SetDependencies(const ITargetDependencies& dependencies) { FDependencies->Assign(dependencies); }
  /// Joins a project and its variables; null leaves them.
  void SetProject(ICZProject* project);

  /// At any depth, without the root.
  int GetActionCount() const;
  /// Whether there is an action that would run.
  bool HasActions() const;
  /// These compare exactly, and answer null when there is none.
  Ref<ICZAction> FindActionByID(StringView id) const;
  Ref<ICZAction> FindActionByOriginalID(StringView id) const;
  Ref<ICZAction> FindActionByDescription(StringView description) const;

  /// A copy to run: new actions and parameters under the same name and `TargetID`. Its actions belong to `newRoot`,
  /// which it keeps alive, or without one to the root of these; its parameters lead to `variables`.
  Ref<TTarget> Clone(ISerializable* newRoot, IVariableNameSpace* variables);
  /// A new object id, which also becomes the `TargetID`.
  void GenerateNewID();
  /// Removes all actions.
  void Clear() { FRootAction->RemoveChildren(); }
  /// Forgets what the last build left.
  void Reset();
  void ResetLocalVariablesForDesignTime() { FRootAction->ResetLocalVariablesForDesignTime(); }
  void ReloadAllCustomActionsFromPackageDefs();
  bool ValidateActionList(IActionApplication* application, ICZActionValidateErrorList& errors);

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
  void Loaded() override;

 private:
  void LinkRootAction() { FRootAction->SetVariableNameSpace(FParameters); }

  Ref<ISerializable> FProxy;
  Ref<ITargetParametersCollection> FParameters{New<TTargetParametersCollection>()};
  Ref<IRootAction> FRootAction{New<TRootAction>()};
  Ref<ITargetDependencies> FDependencies{New<TTargetDependencies>()};
  /// The plain action that an older file has for a root, until `Loaded` takes its children.
  Ref<ICZAction> FOldRoot;
  bool FIsPseudo{false};
  std::mutex FCloneLock;
};
using ITarget = TTarget;

}  // namespace Norvik::Core
