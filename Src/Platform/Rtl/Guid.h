#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik {

/// A new random id in the form "{8-4-4-4-12 upper-case hexadecimal digits}". It is unique, but no secret.
String NewGUIDString();
/// Whether a text has that form, with digits of either case.
bool IsGUIDString(StringView text);

}  // namespace Norvik
