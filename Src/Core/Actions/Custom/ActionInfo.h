#pragma once

// What the user's code sees of its action. None of these objects keeps the action alive.

#include "Core/Actions/Action.h"
#include "Core/Actions/Custom/EnvironmentBlock.h"
#include "Core/ScriptObjects/PropertyStore.h"

namespace Norvik::Core {

/// The settings of an action, as properties and as "Get_" and "Set_" methods, and the values of its property store.
/// A value of the store hides the setting of its name, except for "Enabled", "IgnoreFailure" and "Description".
class TCZActionInfo final : public TCZInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZActionInfo)
 public:
  TCZActionInfo(TCZAction& action, Ref<IPropertyStore> properties)
      : FAction(&action), FProperties(std::move(properties)) {}

  /// Raises once the action is gone.
  Ref<TCZAction> Action() const;
  Ref<TCustomEnvironmentBlock> GetEnvironmentBlock();
  TDispID GetIDOfName(StringView name) override;

 private:
  THResult GetRunTimeMember(int index, Variant& result) override;
  THResult PutRunTimeMember(int index, const Variant& value) override;

  const TWeakReference<TCZAction> FAction;
  const Ref<IPropertyStore> FProperties;
  Ref<TCustomEnvironmentBlock> FEnvironmentBlock;
};

/// The events that the definition adds to an action. Null for an action without a definition.
Variant WrapScriptEvents(TCZAction& action);
/// The names of the variables that an action sees now, the nearest namespace first.
Variant WrapVariablesList(const TCZAction& action, const TVariableFilter& filter);

}  // namespace Norvik::Core
