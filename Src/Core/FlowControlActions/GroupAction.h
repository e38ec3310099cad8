/*
 * Declares a container action whose own Execute just succeeds, so that the work is left to its
 * children. Its variable methods share one namespace, which is linked to that of the parent.
 */
#pragma once

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {

/// Holds other actions, and local variables that only they see. Those are reset each time that the run enters it.
class TGroupAction : public TCZAction, public IActionSearchInternals, public IOwnsVariableNamespace {
  CZ_CLASS(TGroupAction, TCZAction)
 public:
  Ref<TVariableNamespace> GetVariableNameSpace() const override { return FVariables; }
  bool ActionHasVariables() const override { return FVariables->GetCount() > 0; }
  TStringList GetDefinedVariables() const override;
  void ResetLocalVariables() override { ResetLocalVariablesEx(TExpandErrors::Raise); }
  void ResetLocalVariablesEx(TExpandErrors errors) override;
  void UpdateNamespaceParent() override;
  void SetParent(ICZAction* parent) override;

  void DoInternalSearch(const TSearchTest& matches, const TSearchHit& found) override;
  void DoInternalReplace(StringView propertyPath, StringView text, StringView replacement, TCase letterCase) override;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 protected:
  bool Execute() override { return true; }
  // This hook and SetParent both link the namespace again, so a change of parent that arrives by
  // either path leads to the right outer variables.
  void HandleParentChanged() override { UpdateNamespaceParent(); }

 private:
  // The reference is const, so the group keeps the same namespace object for life, while its name,
  // contents and parent can change.
  const Ref<TVariableNamespace> FVariables{New<TVariableNamespace>(u"Local", TVariableScope::vtLocal)};
};

}  // namespace Norvik::Core
