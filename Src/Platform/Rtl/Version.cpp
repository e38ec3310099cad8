/*
 * Hands out the text of `CZ_VERSION`, which is fixed at compile time.
 */
#include "Platform/Rtl/Version.h"

namespace Norvik {

StringView ProductVersion() { return CZ_VERSION; }

}  // namespace Norvik
