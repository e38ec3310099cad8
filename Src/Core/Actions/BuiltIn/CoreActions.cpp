#include "Core/Actions/BuiltIn/CoreActions.h"

#include "Core/Actions/BuiltIn/Registration.h"
#include "Core/Actions/FlowControl/Registration.h"

namespace Norvik::Core {

void RegisterCoreActions() {
  static bool isRegistered = false;
  if (isRegistered) return;
  const Ref<ICoreActionService> service = ActionService();

  // Within a category, this is the order that a toolbox shows.
  RegisterRunTargetAction(*service);
  RegisterExitActions(*service);
  RegisterTryActions(*service);
  RegisterPropertySetActions(*service);
  RegisterFileSetActions(*service);
  RegisterListActions(*service);
  RegisterListIteratorAction(*service);

  isRegistered = true;
}

}  // namespace Norvik::Core
