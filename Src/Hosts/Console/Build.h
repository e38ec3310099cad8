#pragma once

#include "Hosts/Console/Arguments.h"
#include "Hosts/Console/Failure.h"

namespace Norvik::Console {

/// One build, from loading the project to closing it. Every failure goes to `status`.
void BuildProject(const TArguments& arguments, TExitStatus& status);

}  // namespace Norvik::Console
