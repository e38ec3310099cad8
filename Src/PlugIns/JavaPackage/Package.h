#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::JavaPackage {

using namespace Core;

// Compiler
const TClassInfo& JavaCompilerAction();

// Ant
const TClassInfo& AntAction();

}  // namespace Norvik::JavaPackage
