#include "Core/Actions/BuiltIn/CoreActions.h"

#include "Core/Actions/BuiltIn/Registration.h"
#include "Core/Actions/FlowControl/Registration.h"
#include "Core/Actions/Variables/Registration.h"

namespace Norvik::Core {

void RegisterCoreActions() {
  static bool isRegistered = false;
  if (isRegistered) return;
  const Ref<ICoreActionService> service = ActionService();

  // Within a category, this is the order that a toolbox shows.
  RegisterCommentAction(*service);
  RegisterGroupAction(*service);
  RegisterParallelGroupAction(*service);
  RegisterWhileActions(*service);
  RegisterIncludeProjectAction(*service);
  RegisterRunTargetAction(*service);
  RegisterExitActions(*service);
  RegisterExportLogAction(*service);
  RegisterTryActions(*service);
  RegisterIfThenAction(*service);
  RegisterBranchActions(*service);
  RegisterDelayAction(*service);
  RegisterAppendToVariableAction(*service);
  RegisterSetVariableAction(*service);
  RegisterPropertySetActions(*service);
  RegisterForLoopAction(*service);
  RegisterVariableDefinitionActions(*service);
  RegisterSaveProjectAction(*service);
  RegisterFileSetActions(*service);
  RegisterStatusActions(*service);
  RegisterListActions(*service);
  RegisterListIteratorAction(*service);
  RegisterTriggerFilesIteratorAction(*service);
  RegisterCredentialActions(*service);

  isRegistered = true;
}

}  // namespace Norvik::Core
