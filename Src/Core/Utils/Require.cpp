/*
 * Judges presence by length alone, so a value of blanks counts as given.
 */
#include "Core/Utils/Require.h"

namespace Norvik::Core {

bool Require(ICZActionValidationError& error, StringView value, StringView caption, StringView message) {
  if (value.empty()) error.AddError(caption, message);
  return !value.empty();
}

}  // namespace Norvik::Core
