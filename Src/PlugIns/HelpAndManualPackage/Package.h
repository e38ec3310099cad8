#pragma once

// The actions of the package, for Registration.cpp. Each is defined in a file of its own.

#include "PlugIns/HelpAndManualPackage/HMAction.h"

namespace Norvik::HelpAndManual {

const TClassInfo& HM3Action();
const TClassInfo& HM4Action();

}  // namespace Norvik::HelpAndManual
