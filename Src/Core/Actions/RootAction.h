#pragma once

#include "Core/Actions/Action.h"

namespace Norvik::Core {

/// The invisible action at the top of a target, which gives the whole tree its variables.
class TRootAction final : public TCZAction {
  CZ_CLASS(TRootAction, TCZAction)
 public:
  /// Holds `variables` weakly, and hangs the namespaces of the actions below under it. Null clears it.
  void SetVariableNameSpace(TVariableNamespace* variables);
  /// That namespace while it lives; otherwise the project's variables.
  Ref<TVariableNamespace> GetVariableNameSpace() const override;

  /// The action that this root takes the place of, as a parallel group does for each of its branches; held weakly.
  void SetStandsFor(ICZAction* action) { FStandsFor = action; }
  Ref<ICZAction> GetStandsFor() const { return FStandsFor.Data(); }

 private:
  TWeakReference<TVariableNamespace> FVariables;
  TWeakReference<ICZAction> FStandsFor;
};
using IRootAction = TRootAction;

}  // namespace Norvik::Core
