#pragma once

// The actions of this folder, for the table in CoreActions.cpp. Each is defined in its own file.

#include "Core/Classes/ClassInfo.h"

namespace Norvik::Core {

const TClassInfo& AppendToVariableAction();
const TClassInfo& SetVariableAction();
const TClassInfo& IfVariableDefinedAction();
const TClassInfo& ResetVariableAction();
const TClassInfo& DefineVariableAction();

}  // namespace Norvik::Core
