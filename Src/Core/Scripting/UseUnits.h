#pragma once

// A comment line such as `//USEUNIT "lib.js"` includes a file in a script.

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The names on the lines that begin with the comment token and "USEUNIT ", in order.
std::vector<String> GetUsedUnits(StringView script, StringView commentToken);

/// The script followed by those files, which are not searched in turn. Raises for one that is missing.
String AppendUsedUnits(StringView script, StringView commentToken);

}  // namespace Norvik::Core
