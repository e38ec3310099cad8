/*
 * Builds the `TOwnPath` that `OwnPath` hands to `TGuardedPath::Own`.
 */
#include "Support/OwnPath.h"

namespace Norvik::Os {

TOwnPath FixtureFile(StringView path) { return TOwnPath(String(path)); }

}  // namespace Norvik::Os
