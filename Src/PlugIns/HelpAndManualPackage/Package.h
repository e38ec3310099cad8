#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::HelpAndManualPackage {

using namespace Core;

// Builds
const TClassInfo& HM3Action();
const TClassInfo& HM4Action();

}  // namespace Norvik::HelpAndManualPackage
