#include "Core/Actions/RootAction.h"

#include "Core/Actions/ActionHost.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/CastCache.h"

namespace Norvik::Core {
namespace {

void UpdateNamespaceParents(ICZAction& action, TCastCache<IOwnsVariableNamespace>& owners) {
  if (auto* owner = owners.Cast(action)) owner->UpdateNamespaceParent();
  for (const Ref<ICZAction>& child : action.ChildActions()) UpdateNamespaceParents(*child, owners);
}

}  // namespace

void TRootAction::Describe(TClassBuilder<TRootAction>& self) {
  self.StoredAs(u"rootaction");
  self.OldClassName(u"TCZAction");
}

void TRootAction::SetVariableNameSpace(TVariableNamespace* variables) {
  FVariables = variables;
  if (TCastCache<IOwnsVariableNamespace> owners; variables) UpdateNamespaceParents(*this, owners);
}

Ref<TVariableNamespace> TRootAction::GetVariableNameSpace() const {
  if (Ref<TVariableNamespace> variables = FVariables.Data()) return variables;
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetVariables() : nullptr;
}

}  // namespace Norvik::Core
