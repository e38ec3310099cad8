#pragma once

// The paths that a test makes for itself, in the form that the file layer's changing operations take.

#include "Platform/Files/DeletionGuard.h"
#include "Support/Sandbox.h"

namespace Norvik::Testing {

/// `TestPath(name)`, which the test made itself, so no user's reference leads it.
inline Os::TGuardedPath OwnPath(StringView name) { return Os::TGuardedPath::Own(Os::FixtureFile(TestPath(name))); }

}  // namespace Norvik::Testing
