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

// NAnt
const TClassInfo& NAntAction();

// Obfuscators
const TClassInfo& DotfuscatorAction();
const TClassInfo& DemeanorAction();
const TClassInfo& XenoCodeAction();

// Sandcastle
const TClassInfo& SandCastleMRefBuilderAction();
const TClassInfo& SandCastleXslTransformAction();
const TClassInfo& SandCastleBuildAssemblerAction();

// NDoc
const TClassInfo& NDocAction();

// FxCop
const TClassInfo& FxCopAction();

// SDK tools
const TClassInfo& GACInstallAction();
const TClassInfo& GACUninstallAction();
const TClassInfo& GACListAction();
const TClassInfo& SNGenerateKeyPairAction();
const TClassInfo& SNVerifyAssemblyAction();
const TClassInfo& SNInstallKeyPairAction();
const TClassInfo& SNExtractPublicKeyAction();
const TClassInfo& SNResignAssemblyAction();
const TClassInfo& SNGenericAction();
const TClassInfo& ALGenericAction();
const TClassInfo& MSILAssemblerAction();
const TClassInfo& RegasmAction();
const TClassInfo& TLBExportAction();
const TClassInfo& RegsvcsAction();
const TClassInfo& ResGenAction();
const TClassInfo& MageAction();
const TClassInfo& TLBImportAction();
const TClassInfo& ASPNetRegIISAction();
const TClassInfo& ASPNetCompilerAction();
const TClassInfo& NGenInstallAction();
const TClassInfo& NGenUninstallAction();
const TClassInfo& NGenUpdateAction();
const TClassInfo& ComReferenceFixAction();

}  // namespace Norvik::DotNetFrameWork
