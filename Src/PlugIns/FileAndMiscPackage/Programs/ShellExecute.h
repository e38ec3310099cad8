#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::FilePackage {

/// Whether Shell Execute takes this name. A user who is present is told why not.
bool ValidateFileSpec(StringView fileSpec);

}  // namespace Norvik::FilePackage
