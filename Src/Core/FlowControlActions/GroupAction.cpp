/*
 * Gives a container action its local variables, which live in one namespace object. Searching,
 * replacing, serializing and resetting go through that object, and a change of parent links it to
 * the namespace of the new parent.
 */
#include "Core/FlowControlActions/GroupAction.h"

#include "Core/FlowControlActions/Registration.h"

namespace Norvik::Core {

void TGroupAction::Describe(TClassBuilder<TGroupAction>& self) {
  self.StoredAs(u"action.group").Action({.Name = u"Action Group", .HelpTopic = 508, .QuickHelp = u"ActionGroup.html"});
}

TStringList TGroupAction::GetDefinedVariables() const {
  TStringList names;
  for (const Ref<IVariable>& variable : FVariables->Variables()) names.Add(variable->GetName());
  return names;
}

void TGroupAction::ResetLocalVariablesEx(TExpandErrors errors) {
  if (!ActionHasVariables()) return;
  TVariableAntiRecursion guard;
  FVariables->ResetVariables(ExpandExpressionFunc(), guard,
                             {.Reach = TResetReach::ThisNamespaceOnly, .Errors = errors});
}

void TGroupAction::UpdateNamespaceParent() {
  const Ref<ICZAction> parent = GetParent();
  // A group without a parent gets a null parent namespace, which cuts the link to the old one.
  FVariables->SetParentNamespace(parent ? parent->GetVariableNameSpace().Get() : nullptr);
}

void TGroupAction::SetParent(ICZAction* parent) {
  // The old parent may hold the last reference, and the inherited call may drop it; this one keeps
  // the group alive until its namespace is linked again.
  const Ref<ICZAction> keepAlive(this);
  Inherited::SetParent(parent);
  UpdateNamespaceParent();
}

void TGroupAction::DoInternalSearch(const TSearchTest& matches, const TSearchHit& found) {
  for (const Ref<IVariable>& variable : FVariables->Variables()) {
    const String name = variable->GetName(), defaultValue = variable->GetDefaultValue();
    if (matches(name)) found(u"Variable.Name", name);
    if (matches(defaultValue)) found(u"Variable: " + name + u".DefaultValue", defaultValue);
  }
}

void TGroupAction::DoInternalReplace(StringView propertyPath, StringView text, StringView replacement,
                                     TCase letterCase) {
  if (!SameText(propertyPath, u"LocalVariable.DefaultValue")) return;
  for (const Ref<IVariable>& variable : FVariables->Variables()) {
    const String value = variable->GetDefaultValue();
    // Only a default value that equals the text as a whole is replaced; "C" does not touch "C1".
    if (letterCase == TCase::Ignore ? SameText(value, text) : value == text) variable->SetDefaultValue(replacement);
  }
}

void TGroupAction::GetChildren(const TSerializeChildProc& visit) {
  // Variables come before whatever the base visits.
  for (const Ref<IVariable>& variable : FVariables->Variables()) visit(*variable);
  Inherited::GetChildren(visit);
}

void TGroupAction::AddChildObject(const Ref<ISerializable>& child) {
  // The base is handed each child first, a variable too; only a variable is then added to the
  // namespace as well.
  Inherited::AddChildObject(child);
  if (const auto variable = child.As<IVariable>()) FVariables->AddVariable(variable);
}

const TClassInfo& GroupAction() { return TGroupAction::Class(); }

}  // namespace Norvik::Core
