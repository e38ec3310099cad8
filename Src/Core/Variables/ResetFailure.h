#pragma once

#include <exception>

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// What a failed reset of variables says: for a default value that does not expand, the variable that holds it and why;
/// for any other error, why.
String ResetFailureText(const std::exception& error);

}  // namespace Norvik::Core
