#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik {

/// The product's version as "major.minor.release.build".
StringView ProductVersion();

}  // namespace Norvik
