#pragma once

#include <functional>

#include "Core/Utils/HostSlot.h"

namespace Norvik::Forms {

extern Core::THostSlot<std::function<void()>> ShowVariableEditorMethod;

/// Asks the host to open its editor of variables. Without one, nothing happens.
void ShowVariableEditor();

}  // namespace Norvik::Forms
