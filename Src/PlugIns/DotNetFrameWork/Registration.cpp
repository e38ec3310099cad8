#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/MSBuild/MSBuildLocator.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Within a category, this is the order that a toolbox shows. Each .NET action adds its row.
std::vector<TActionRow> ActionRows() {
  return {
      {u"Compilers",
       AssemblyInfoUpdaterAction,
       u"ASSEMBLYUPATER",
       {AssemblyInfoUpdaterFrame, AssemblyInfoUpdaterEntriesFrame}},
      {u"Property Sets", AssemblyInfoToPropSetAction, u"ASSEMBLYINFOPROPSET", {AssemblyInfoToPropSetFrame}},
      {u"Build Tools", MSBuildAction, u"MSBUILDICON", {MSBuildProjectFrame, MSBuildPropertyFrame}},
      {u".Net Tools", GACInstallAction, u"GACINSTALL"},
      {u".Net Tools", GACUninstallAction, u"GACUNINSTALL"},
      {u".Net Tools", GACListAction, u"GACLIST"},
      {u".Net Tools", SNGenerateKeyPairAction, u"GENKEYPAIR"},
      {u".Net Tools", SNVerifyAssemblyAction, u"VERIFYSN"},
      {u".Net Tools", SNInstallKeyPairAction, u"INSTALLKEY"},
      {u".Net Tools", SNExtractPublicKeyAction, u"EXTRACTKEY"},
      {u".Net Tools", SNResignAssemblyAction, u"RESIGNASS"},
      {u".Net Tools", SNGenericAction, u"RUNSN"},
      {u".Net Tools", ALGenericAction, u"RUNAL"},
      {u".Net Tools", MSILAssemblerAction, u"MSILASSEMBLER"},
      {u".Net Tools", RegasmAction, u"RUNREGASM"},
      {u".Net Tools", TLBExportAction, u"RUNTLBEXPORT"},
      {u".Net Tools", RegsvcsAction, u"REGSVCS"},
      {u".Net Tools", ResGenAction, u"RESGEN"},
      {u".Net Tools", MageAction, u"MAGEICON"},
      {u".Net Tools", TLBImportAction, u"RUNTLBIMPORT"},
      {u".Net Tools", ASPNetRegIISAction, u"RUNASPNETREGIIS"},
      {u".Net Tools", ASPNetCompilerAction, u"ASPNETCOMPILER"},
      {u".Net Tools", NGenInstallAction, u"NGENINSTALL"},
      {u".Net Tools", NGenUninstallAction, u"NGENUNINSTALL"},
      {u".Net Tools", NGenUpdateAction, u"NGENUPDATE"},
      {u".Net Tools", ComReferenceFixAction, u"ASSEMBLYUPATER"},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  for (const StringView method : {u"AddEntry", u"RemoveEntry"})
    CoreScriptingService().RegisterMethod(TNorvikAssemblyInfo::Class(), method);
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TMSBuildVersion>());
}

}  // namespace Norvik::DotNetFrameWork
