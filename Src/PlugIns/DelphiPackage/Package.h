#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"

namespace Norvik::DelphiPackage {

using namespace Core;

// Compile
const TClassInfo& DelphiCompilerAction();
/// Its script constants and methods.
void RegisterCompilerSupport();

// PascalAnalyzer
const TClassInfo& PALAction();

// ProjectGroups
const TClassInfo& BPGFileIterator();

// ResourceCompiler
const TClassInfo& BorlandResourceCompilerAction();

// UnitTests
const TClassInfo& DUnitAction();
const TClassInfo& DUnitXAction();

}  // namespace Norvik::DelphiPackage
