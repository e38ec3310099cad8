#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"
#include "PlugIns/DotNetFrameWork/FxCop/FxCopOptions.h"
#include "PlugIns/DotNetFrameWork/MSBuild/MSBuildLocator.h"
#include "PlugIns/DotNetFrameWork/NAnt/NAntOptions.h"
#include "PlugIns/DotNetFrameWork/NDoc/NDocOptions.h"
#include "PlugIns/DotNetFrameWork/NUnit/NUnitOptions.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DemeanorOptions.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DotfuscatorOptions.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/XenoCodeOptions.h"
#include "PlugIns/DotNetFrameWork/Pages.h"
#include "PlugIns/DotNetFrameWork/Sandcastle/SandCastleOptions.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// The grid's file dialog for the project of a C# project compile.
constexpr TFileDialogTexts CSharpProjectDialog{
    .DefaultExtension = u"csproj", .Filter = u"C# Projects (*.csproj)|*.csproj", .Title = u"Select Project File"};

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

/// Within a category, this is the order that a toolbox shows. Each .NET action adds its row.
std::vector<TActionRow> ActionRows() {
  return {
      {u"Compilers",
       AssemblyInfoUpdaterAction,
       u"ASSEMBLYUPATER",
       {AssemblyInfoUpdaterFrame, AssemblyInfoUpdaterEntriesFrame}},
      {u"Property Sets", AssemblyInfoToPropSetAction, u"ASSEMBLYINFOPROPSET", {AssemblyInfoToPropSetFrame}},
      {u"Build Tools", MSBuildAction, u"MSBUILDICON", {MSBuildProjectFrame, MSBuildPropertyFrame}},
      {u"Unit Testing", NUnitAction, u"NUNIT", {NUnitActionFrame, NUnitActionOptionFrame}},
      {u"Compilers",
       CSharpCompilerAction,
       u"CSHARP",
       {CSharpCompilerMainFrame, CSharpCompilerOptionsFrame, CSharpCompilerDebuggingFrame,
        CSharpCompilerAssembliesFrame, CSharpCompilerResourcesFrame}},
      {u"Compilers", CSProjCompilerAction, u"CSHARP", {CSharpProjectFrame}},
      {u"Compilers",
       VBDotNetCompilerAction,
       u"VBDOTNET",
       {VBDotNetCompilerMainFrame, VBDotNetCompilerOptionsFrame, VBDotNetDebuggingFrame,
        VBDotNetCompilerAssembliesFrame, VBDotNetCompilerResourcesFrame}},
      {u"Compilers", VBProjCompilerAction, u"VBDOTNET", {VBProjPropertyPage}},
      {u"Compilers",
       JSharpCompilerAction,
       u"JSHARP",
       {JSharpCompilerMainFrame, JSharpCompilerOptionsFrame, JSharpCompilerDebuggingFrame,
        JSharpCompilerAssembliesFrame, JSharpCompilerResourcesFrame}},
      {u"Compilers", JSProjCompilerAction, u"JSHARP", {JSharpPropertyPage}},
      {u"Compilers", BorlandCSBuilderProjCompilerAction, u"BDSPROJ", {CSharpBuilderPropertyPage}},
      {u".Net Tools", GACInstallAction, u"GACINSTALL", {GACInstallFrame}},
      {u".Net Tools", GACUninstallAction, u"GACUNINSTALL", {GACUninstallFrame}},
      {u".Net Tools", GACListAction, u"GACLIST", {GACListFrame}},
      {u".Net Tools", SNGenerateKeyPairAction, u"GENKEYPAIR", {SNGenerateKeyPairFrame}},
      {u".Net Tools", SNVerifyAssemblyAction, u"VERIFYSN", {SNVerifySNFrame}},
      {u".Net Tools", SNInstallKeyPairAction, u"INSTALLKEY", {SNInstallKeyPairFrame}},
      {u".Net Tools", SNExtractPublicKeyAction, u"EXTRACTKEY", {SNExtractKeyFrame}},
      {u".Net Tools", SNResignAssemblyAction, u"RESIGNASS", {SNResignFrame}},
      {u".Net Tools", SNGenericAction, u"RUNSN", {SNGenericFrame}},
      {u".Net Tools", ALGenericAction, u"RUNAL", {ALGenericFrame}},
      {u".Net Tools", MSILAssemblerAction, u"MSILASSEMBLER", {MSILAssemblerFrame}},
      {u".Net Tools", RegasmAction, u"RUNREGASM", {RegasmActionFrame}},
      {u".Net Tools", TLBExportAction, u"RUNTLBEXPORT", {TLBExportFrame}},
      {u".Net Tools", RegsvcsAction, u"REGSVCS", {RegSvcsFrame, DotNetToolGenericVersionFrame}},
      {u".Net Tools", ResGenAction, u"RESGEN", {ResGenFrame, ResGenInputFrame}},
      {u".Net Tools", MageAction, u"MAGEICON", {MageActionFrame, MageModeFrame}},
      {u".Net Tools",
       TLBImportAction,
       u"RUNTLBIMPORT",
       {TLBImportFrame, TLBImportReferencesFrame, TLBImportSNFrame, TLBImpLoggingFrame}},
      {u".Net Tools", ASPNetRegIISAction, u"RUNASPNETREGIIS", {ASPNetIISInstallFrame}},
      {u".Net Tools",
       ASPNetCompilerAction,
       u"ASPNETCOMPILER",
       {ASPNetCompilerFrame, ASPNetTargetFrame, ASPNetStrongNameFrame}},
      {u".Net Tools", NGenInstallAction, u"NGENINSTALL", {NGen20AssemblyFrame, NGen20OptionsFrame}},
      {u".Net Tools", NGenUninstallAction, u"NGENUNINSTALL", {NGen20AssemblyFrame, NGen20OptionsFrame}},
      {u".Net Tools", NGenUpdateAction, u"NGENUPDATE", {NGen20UpdateFrame}},
      {u".Net Tools", ComReferenceFixAction, u"ASSEMBLYUPATER", {DotNetComRefFrame}},
      {u"Build Tools", NAntAction, u"NANTICON", {NAntFrame}},
      {u"Obfuscation", DotfuscatorAction, u"DotfuscatorICON", {DotfuscatorFrame}},
      {u"Obfuscation", DemeanorAction, u"DemeanorICON", {DemeanorPEFrame, DemeanorExcludeFrame}},
      {u"Obfuscation", XenoCodeAction, u"XenoCodeICON", {XenoCodeFrame, XenoCodeOptFrame}},
      {u"Help Compilers",
       SandCastleXslTransformAction,
       u"SANDCASTLEXSL",
       {SandCastleXslTransformFrame, SandCastleXslTransformArgumentsFrame}},
      {u"Help Compilers", SandCastleBuildAssemblerAction, u"SANDCASTLEBUILD", {SandCastleBuildAssemblerFrame}},
      {u"Help Compilers",
       SandCastleMRefBuilderAction,
       u"SANDCASTLEMREF",
       {SandCastleMRefBuilderFrame, SandCastleMRefBuilderOptionsFrame}},
      {u"Help Compilers", NDocAction, u"NDOCICON", {NDOCFrame, NDocDocumenterFrame}},
      {u".Net Tools",
       FxCopAction,
       u"FXCOPICON",
       {FrameFxCopTargets, FrameFxCopRules, FrameFxCopOptions, FrameFxCopTypesAndMembers, FrameFxCopAdditional}},
  };
}

/// The options of a tool, with its icon and its page.
struct TToolOptionsRow {
  const TClassInfo& Options;
  StringView Icon;
  TOptionPageClass Page;
};

/// In the order that the options are registered.
std::vector<TToolOptionsRow> ToolOptionsRows() {
  return {
      {TCZNUnitOptions::Class(), u"NUnit", NUnitOptionsFrame},
      {TCZNAntOptions::Class(), u"NANTICON", NAntOptionsFrame},
      {TCZDotfuscatorOptions::Class(), u"DotfuscatorICON", DotfuscatorOptionsFrame},
      {TCZDemeanorOptions::Class(), u"DemeanorICON", DemeanorOptionsFrame},
      {TCZXenoCodeOptions::Class(), u"XenoCodeICON", XenoCodeOptionsFrame},
      {TCZSandCastleOptions::Class(), u"SANDCASTLE", SandCastleOptionsFrame},
      {TCZNDocOptions::Class(), u"NDOCICON", NDocOptionsFrame},
      {TCZFxCopOptions::Class(), u"FXCOPICON", FxCopOptionsFrame},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" const char16_t DESCRIPTION[] = u"Corzelle 7 .Net Framework Package";

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  if (context.GetIsIDE())
    RegisterPropertyEditor<TFileDialogEdit<CSharpProjectDialog>>(u"string", &CSProjCompilerAction(), u"ProjectFile");
  for (const StringView method : {u"AddEntry", u"RemoveEntry"})
    CoreScriptingService().RegisterMethod(TNorvikAssemblyInfo::Class(), method);
  for (const TToolOptionsRow& row : ToolOptionsRows()) {
    OptionsService().RegisterOptions(row.Options, row.Icon);
    if (context.GetIsIDE()) OptionsService().RegisterOptionPages(row.Options, {row.Page});
  }
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TMSBuildVersion>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TXenoCodeVersion>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TNDocVersion>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetTarget>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetDebugOptions>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetWarningLevels>());
}

}  // namespace Norvik::DotNetFrameWork
