#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik {

/// A new id in the form "{8-4-4-4-12 upper-case hexadecimal digits}": the time, a counter and 62 random bits. It is
/// unique, but no secret. The ids that one thread makes go up, as texts too.
String NewGUIDString();
/// Whether a text has that form, with digits of either case.
bool IsGUIDString(StringView text);

}  // namespace Norvik
