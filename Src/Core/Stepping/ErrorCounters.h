#pragma once

// The system variables that count failed actions, such as "CZERRORCOUNT".

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

/// 0 for a counter that holds no integer.
int ReadErrorCounter(const IVariableNameSpace& variables, StringView name);
/// As one step, since parallel branches count at the same time.
void AddToErrorCounter(IVariableNameSpace& variables, StringView name, int count);

}  // namespace Norvik::Core
