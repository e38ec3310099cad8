#pragma once

// The property pages of the package, for Registration.cpp. Each page lies beside its action.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

// Base: the choice of the framework or SDK version and of the 64-bit tools, which the pages of .NET tools build on.
void DotNetToolBaseFrame(TPageBuilder& page);
void DotNetToolGenericVersionFrame(TPageBuilder& page);

// AssemblyInfo
void AssemblyInfoUpdaterFrame(TPageBuilder& page);
void AssemblyInfoUpdaterEntriesFrame(TPageBuilder& page);
void AssemblyInfoToPropSetFrame(TPageBuilder& page);

// MSBuild
void MSBuildProjectFrame(TPageBuilder& page);
void MSBuildPropertyFrame(TPageBuilder& page);

// SDK tools
void GACInstallFrame(TPageBuilder& page);
void GACUninstallFrame(TPageBuilder& page);
void GACListFrame(TPageBuilder& page);
void SNGenerateKeyPairFrame(TPageBuilder& page);
void SNVerifySNFrame(TPageBuilder& page);
void SNInstallKeyPairFrame(TPageBuilder& page);
void SNExtractKeyFrame(TPageBuilder& page);
void SNResignFrame(TPageBuilder& page);
void SNGenericFrame(TPageBuilder& page);
void ALGenericFrame(TPageBuilder& page);
void RegasmActionFrame(TPageBuilder& page);
void TLBExportFrame(TPageBuilder& page);
void TLBImportFrame(TPageBuilder& page);
void TLBImportReferencesFrame(TPageBuilder& page);
void TLBImportSNFrame(TPageBuilder& page);
void TLBImpLoggingFrame(TPageBuilder& page);
void ASPNetIISInstallFrame(TPageBuilder& page);
void DotNetComRefFrame(TPageBuilder& page);
void ASPNetCompilerFrame(TPageBuilder& page);
void ASPNetTargetFrame(TPageBuilder& page);
void ASPNetStrongNameFrame(TPageBuilder& page);
void NGen20AssemblyFrame(TPageBuilder& page);
void NGen20OptionsFrame(TPageBuilder& page);
void NGen20UpdateFrame(TPageBuilder& page);
void RegSvcsFrame(TPageBuilder& page);
void MSILAssemblerFrame(TPageBuilder& page);
void ResGenFrame(TPageBuilder& page);
void ResGenInputFrame(TPageBuilder& page);
void MageActionFrame(TPageBuilder& page);
void MageModeFrame(TPageBuilder& page);

/// A check box that is ticked while an architecture property is `ta64`.
Ui::TCheck& Use64Bit(TPageBuilder& page, StringView caption, StringView property);

}  // namespace Norvik::DotNetFrameWork
