#pragma once

// The property pages of the package, for Registration.cpp. Each page lies beside its action.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

// Base: the choice of the framework or SDK version and of the 64-bit tools, which the pages of .NET tools build on.
void DotNetToolBaseFrame(TPageBuilder& page);
void DotNetToolGenericVersionFrame(TPageBuilder& page);

/// One program of a tool on its option page: the caption of its edit, the value of the options that holds it, and the
/// filter of its file dialog.
struct TToolLocation {
  StringView Caption;
  StringView Property;
  StringView Filter;
};
/// The shape of every option page of a tool's location: under a heading, an edit with a file dialog for each program.
/// An edit shows the path that the options use, which their search may have found; only a path typed is stored.
void ToolLocations(TPageBuilder& page, StringView heading, std::initializer_list<TToolLocation> tools,
                   StringView title = u"Select File");

/// A second button of `edit` that appends its text to the lines of `list`, and clears it.
Ui::TButton& AddToList(Ui::TEdit& edit, Ui::TEdit& list);

/// A password edit of a secret that the property gives as `Crypto::EncodeSecret` stores it: the edit shows the secret.
Ui::TEdit& SecretEdit(TPageBuilder& page, StringView caption, StringView property);

// AssemblyInfo
void AssemblyInfoUpdaterFrame(TPageBuilder& page);
void AssemblyInfoUpdaterEntriesFrame(TPageBuilder& page);
void AssemblyInfoToPropSetFrame(TPageBuilder& page);

// Compilers
void CSharpCompilerMainFrame(TPageBuilder& page);
void CSharpCompilerOptionsFrame(TPageBuilder& page);
void CSharpCompilerDebuggingFrame(TPageBuilder& page);
void CSharpCompilerAssembliesFrame(TPageBuilder& page);
void CSharpCompilerResourcesFrame(TPageBuilder& page);
void CSharpProjectFrame(TPageBuilder& page);
void CSharpBuilderPropertyPage(TPageBuilder& page);
void VBDotNetCompilerMainFrame(TPageBuilder& page);
void VBDotNetCompilerOptionsFrame(TPageBuilder& page);
void VBDotNetDebuggingFrame(TPageBuilder& page);
void VBDotNetCompilerAssembliesFrame(TPageBuilder& page);
void VBDotNetCompilerResourcesFrame(TPageBuilder& page);
void VBProjPropertyPage(TPageBuilder& page);
void JSharpCompilerMainFrame(TPageBuilder& page);
void JSharpCompilerOptionsFrame(TPageBuilder& page);
void JSharpCompilerDebuggingFrame(TPageBuilder& page);
void JSharpCompilerAssembliesFrame(TPageBuilder& page);
void JSharpCompilerResourcesFrame(TPageBuilder& page);
void JSharpPropertyPage(TPageBuilder& page);
/// The code-page line of a compiler page, with the picker and the name of the code page typed.
void CodePageEdit(TPageBuilder& page, StringView caption);
/// The editor of a list of resources, "file=identifier,file". Replaces `list` on OK.
bool EditResourceList(StringView caption, StringView filter, String& list);

// MSBuild
void MSBuildProjectFrame(TPageBuilder& page);
void MSBuildPropertyFrame(TPageBuilder& page);

// NUnit
void NUnitActionFrame(TPageBuilder& page);
void NUnitActionOptionFrame(TPageBuilder& page);
void NUnitOptionsFrame(TPageBuilder& page);

// NAnt
void NAntFrame(TPageBuilder& page);
void NAntOptionsFrame(TPageBuilder& page);

// Sandcastle
void SandCastleMRefBuilderFrame(TPageBuilder& page);
void SandCastleMRefBuilderOptionsFrame(TPageBuilder& page);
void SandCastleBuildAssemblerFrame(TPageBuilder& page);
void SandCastleXslTransformFrame(TPageBuilder& page);
void SandCastleXslTransformArgumentsFrame(TPageBuilder& page);
void SandCastleOptionsFrame(TPageBuilder& page);

// NDoc
void NDOCFrame(TPageBuilder& page);
void NDocDocumenterFrame(TPageBuilder& page);
void NDocOptionsFrame(TPageBuilder& page);

// Obfuscators
void DotfuscatorFrame(TPageBuilder& page);
void DotfuscatorOptionsFrame(TPageBuilder& page);
void DemeanorPEFrame(TPageBuilder& page);
void DemeanorExcludeFrame(TPageBuilder& page);
void DemeanorOptionsFrame(TPageBuilder& page);
void XenoCodeFrame(TPageBuilder& page);
void XenoCodeOptFrame(TPageBuilder& page);
void XenoCodeOptionsFrame(TPageBuilder& page);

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

// FxCop
void FrameFxCopTargets(TPageBuilder& page);
void FrameFxCopRules(TPageBuilder& page);
void FrameFxCopOptions(TPageBuilder& page);
void FrameFxCopTypesAndMembers(TPageBuilder& page);
void FrameFxCopAdditional(TPageBuilder& page);
void FxCopOptionsFrame(TPageBuilder& page);

/// A check box that is ticked while an architecture property is `ta64`.
Ui::TCheck& Use64Bit(TPageBuilder& page, StringView caption, StringView property);

}  // namespace Norvik::DotNetFrameWork
