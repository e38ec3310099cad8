#pragma once

#include "Hosts/Console/Arguments.h"
#include "Hosts/Console/Failure.h"
#include "Hosts/Console/StopGuard.h"

namespace Norvik::Console {

/// One build, from loading the project to closing it. Every failure goes to `status`. `guard` closes the log should a
/// signal find the build unable to stop.
void BuildProject(const TArguments& arguments, TExitStatus& status, TStopGuard& guard);

}  // namespace Norvik::Console
