#include "Core/Variables/ResetFailure.h"

#include "Core/Classes/VariableType.h"

namespace Norvik::Core {

String ResetFailureText(const std::exception& error) {
  // The expansion's message names the reference that fails, but not where it was written.
  if (const auto* reset = dynamic_cast<const EVariableResetException*>(&error))
    return u"The default value of " + reset->VariableName + u" cannot be expanded: " + reset->Message();
  return ExceptionMessage(error);
}

}  // namespace Norvik::Core
