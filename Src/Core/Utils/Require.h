#pragma once

// The check that most actions' `Validate` makes of a property: that it has been given.

#include "Core/Utils/ValidationErrors.h"

namespace Norvik::Core {

/// Reports `message` for the property of `caption` unless the value is there, and answers whether it is.
bool Require(ICZActionValidationError& error, StringView value, StringView caption, StringView message);

}  // namespace Norvik::Core
