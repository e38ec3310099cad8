#pragma once

// What `RegisterCoreActions` calls: one function for each file of actions in this folder.

#include "Core/Actions/ActionService.h"

namespace Norvik::Core {

void RegisterFileSetActions(ICoreActionService& service);

}  // namespace Norvik::Core
