#pragma once

#include "Hosts/Console/Arguments.h"

namespace Norvik::Console {

/// Loads the project, gives its variables their values, and checks that it can run. Returns the ids of the chosen
/// targets, or raises `EStepFailure`.
std::vector<String> PrepareProject(Core::ICZApplicationInstance& application, const TArguments& arguments);

}  // namespace Norvik::Console
