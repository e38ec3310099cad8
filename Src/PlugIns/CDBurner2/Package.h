#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::CDBurner2 {

using namespace Core;

const TClassInfo& BurnCDAction();
const TClassInfo& CreateISOAction();
const TClassInfo& BurnISOAction();
const TClassInfo& CheckReadyAction();
const TClassInfo& EraseCDRWAction();

}  // namespace Norvik::CDBurner2
