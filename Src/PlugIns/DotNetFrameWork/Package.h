#pragma once

// The actions of the package, for the table in Registration.cpp. Each is defined in a file of its own.

#include "Core/Actions/Action.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::DotNetFrameWork {

using namespace Core;

// AssemblyInfo
const TClassInfo& AssemblyInfoToPropSetAction();
const TClassInfo& AssemblyInfoUpdaterAction();

// Compilers
const TClassInfo& CSharpCompilerAction();
const TClassInfo& CSProjCompilerAction();
const TClassInfo& BorlandCSBuilderProjCompilerAction();
const TClassInfo& VBDotNetCompilerAction();
const TClassInfo& VBProjCompilerAction();
const TClassInfo& JSharpCompilerAction();
const TClassInfo& JSProjCompilerAction();

// MSBuild
const TClassInfo& MSBuildAction();

// NUnit
const TClassInfo& NUnitAction();
void RegisterNUnitOptions();

}  // namespace Norvik::DotNetFrameWork
