#include "Core/Project/Target.h"

#include "Core/Actions/ActionRunner.h"
#include "Core/Project/Project.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {

void TTarget::Describe(TClassBuilder<TTarget>& self) {
  self.StoredAs(u"target");
  self.Property(u"UniqueID", &TTarget::TargetID).NotStored();
  CZ_PROPERTIES(self, TargetID, Name);
}

TTarget::TTarget(StringView name) : Name(name) { LinkRootAction(); }

Ref<TTarget> TTarget::NewPseudoTarget(StringView targetID, IVariableNameSpace* variables) {
  auto target = New<TTarget>();
  target->FParameters->SetParentNamespace(variables);
  target->FParameters->SetName(u"PseudoTargetParameters");
  TActionRunner::SetRunCount(*target->FRootAction, 1);
  target->TargetID = targetID;
  target->FIsPseudo = true;
  return target;
}

void TTarget::SetProject(ICZProject* project) {
  SetRootObject(project);
  FRootAction->SetRootObject(project);
  FParameters->SetParentNamespace(project ? project->GetVariables().Get() : nullptr);
}

int TTarget::GetActionCount() const {
  int count = 0;
  ForEachAction(*FRootAction, [&](ICZAction& action) { count += action.GetChildActionCount(); });
  return count;
}

bool TTarget::HasActions() const { return FRootAction->GetFirstExecutableChildAction() != nullptr; }

Ref<ICZAction> TTarget::FindActionByID(StringView id) const {
  return FindAction(*FRootAction, [&](ICZAction& action) { return action.GetObjectID() == id; });
}

Ref<ICZAction> TTarget::FindActionByOriginalID(StringView id) const {
  return FindAction(*FRootAction, [&](ICZAction& action) { return action.GetOriginalActionID() == id; });
}

Ref<ICZAction> TTarget::FindActionByDescription(StringView description) const {
  return FindAction(*FRootAction, [&](ICZAction& action) { return action.GetDescription() == description; });
}

Ref<TTarget> TTarget::Clone(ISerializable* newRoot, IVariableNameSpace* variables) {
  auto copy = New<TTarget>(Name);
  copy->TargetID = TargetID;
  copy->FProxy = newRoot ? Ref(newRoot) : FRootAction->GetRootObject();
  Assert(copy->FProxy, u"Assertion failure (Norvik.Core.Stepping.Target): the copy has no root object");
  copy->SetRootObject(copy->FProxy);
  {
    const std::lock_guard lock(FCloneLock);
    copy->FRootAction =
        FRootAction->CloneAction(TChildActions::Include, copy->FProxy, TCloneIDs::New).As<IRootAction>();
    copy->FDependencies = FDependencies->Clone();
    copy->FParameters = FParameters->Clone();
  }
  copy->FParameters->SetParentNamespace(variables);
  copy->LinkRootAction();
  copy->FRootAction->ResetBuildStatus();
  return copy;
}

void TTarget::GenerateNewID() {
  TargetID = NewGUIDString();
  SetObjectID(TargetID);
}

void TTarget::Reset() {
  FRootAction->ResetBuildStatus();
  if (!IsIncluded) RunInstance = 0;
}

void TTarget::ReloadAllCustomActionsFromPackageDefs() {
  ForEachAction(*FRootAction, [](ICZAction& action) {
    if (auto* custom = dynamic_cast<ICZCustomUserAction*>(&action)) custom->ReloadFromActionDef();
  });
}

bool TTarget::ValidateActionList(IActionApplication* application, ICZActionValidateErrorList& errors) {
  return FRootAction->InternalValidate(application, errors, TChildActions::Include);
}

void TTarget::GetChildren(const TSerializeChildProc& visit) {
  if (FParameters->GetCount() > 0) visit(*FParameters);
  visit(*FRootAction);
  if (FDependencies->GetCount() > 0) visit(*FDependencies);
}

void TTarget::AddChildObject(const Ref<ISerializable>& child) {
  if (const auto root = child.As<IRootAction>()) {
    FRootAction = root;
  } else if (const auto action = child.As<ICZAction>()) {
    FOldRoot = action;
  } else if (const auto parameter = child.As<ITargetParameter>()) {
    FParameters->AddExistingParameter(parameter);
  } else if (const auto parameters = child.As<ITargetParametersCollection>()) {
    FParameters = parameters;
  } else if (const auto dependencies = child.As<ITargetDependencies>()) {
    FDependencies = dependencies;
  }
  LinkRootAction();
}

void TTarget::Loaded() {
  if (const auto project = GetRootObject().As<ICZProject>()) {
    SetProject(project);
    FParameters->SetMessageChannel(project->GetVariables()->GetMessageChannel());
  }
  if (const Ref<ICZAction> oldRoot = std::move(FOldRoot)) {
    for (const Ref<ICZAction>& child : std::vector(oldRoot->ChildActions())) child->SetParent(FRootAction);
  }
}

}  // namespace Norvik::Core
