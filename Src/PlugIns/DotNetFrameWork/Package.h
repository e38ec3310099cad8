#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::DotNetFrameWork {

using namespace Core;

// AssemblyInfo
const TClassInfo& AssemblyInfoToPropSetAction();
const TClassInfo& AssemblyInfoUpdaterAction();

// MSBuild
const TClassInfo& MSBuildAction();

// NUnit
const TClassInfo& NUnitAction();
void RegisterNUnitOptions();

}  // namespace Norvik::DotNetFrameWork
