#pragma once

// What `RegisterCoreActions` calls for the actions in this folder.

#include "Core/Actions/ActionService.h"

namespace Norvik::Core {

inline constexpr StringView VariablesCategory = u"Variables";

void RegisterAppendToVariableAction(ICoreActionService& service);
void RegisterSetVariableAction(ICoreActionService& service);
void RegisterVariableDefinitionActions(ICoreActionService& service);

}  // namespace Norvik::Core
