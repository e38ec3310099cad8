/*
 * Expands variables in option texts against a private copy of the environment and system
 * namespaces. The copy is made once, under the manager's lock, and expansion then runs without
 * that lock.
 */
#include "Core/Options/OptionsService.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Core/Variables/GlobalNamespaceManager.h"

namespace Norvik::Core {
namespace {

// The parent comes from the caller, not from the source, so that the copies are chained to each
// other and not to the shared namespaces.
Ref<IVariableNameSpace> CopyOf(const IVariableNameSpace& source, IVariableNameSpace* parent) {
  const auto copy = New<TVariableNamespace>(source.GetName(), source.GetNameSpaceScope(), parent);
  for (const Ref<IVariable>& variable : source.Variables()) copy->AddVariable(variable->Clone());
  return copy;
}

class TOptionStringExpand final : public TWeakReferencedObject, public IStringExpand {
 public:
  TOptionStringExpand() {
    const auto manager = TCoreGlobalVariableNamespaceManager::Service();
    const auto lock = manager->Lock();
    // Comes first, as the system copy takes it for its parent. One lock spans both copies, so they
    // belong to the same moment.
    FEnvironment = CopyOf(*manager->GetEnvironmentVariableNamespace(), nullptr);
    FSystem = CopyOf(*manager->GetSystemVariableNamespace(), FEnvironment);
  }

  String ExpandString(StringView text, TExpandErrors errors) const override {
    return TExpressionExpander::ExpandExpression(nullptr, FSystem, text, errors);
  }
  String ExpandStringWithDefaultValues(StringView text, TExpandErrors errors) const override {
    return TExpressionExpander::ExpandExpressionDefault(nullptr, FSystem, text, errors);
  }
  Ref<TVariableNamespace> GetVariableNameSpace() const override { return FSystem; }

 private:
  Ref<IVariableNameSpace> FEnvironment;
  Ref<IVariableNameSpace> FSystem;
};

}  // namespace

// Makes a new snapshot per call; one that is kept does not see later changes to the variables.
Ref<IStringExpand> TOptionsService::GetStringExpand() { return New<TOptionStringExpand>(); }

}  // namespace Norvik::Core
