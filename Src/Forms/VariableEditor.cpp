/*
 * Forwards the request to whatever function the slot holds just then.
 */
#include "Forms/VariableEditor.h"

namespace Norvik::Forms {

Core::THostSlot<std::function<void()>> ShowVariableEditorMethod;

void ShowVariableEditor() {
  if (const auto show = ShowVariableEditorMethod.Get()) show();
}

}  // namespace Norvik::Forms
