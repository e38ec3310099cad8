#pragma once

// The variables and the trigger files, as Python and PowerShell see them.

#include "Platform/Automation/Dispatch.h"

namespace Norvik::Core {

class TVariableNamespace;

/// Has `SetVariable`, `GetVariable` and `GetVariableList`, which fail when `variables` is null.
Ref<IDispatch> CreateVariablesAccess(Ref<TVariableNamespace> variables);
Ref<IDispatch> CreateTriggerFilesAccess();

}  // namespace Norvik::Core
