#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/MSBuild/MSBuildLocator.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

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
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" const char16_t DESCRIPTION[] = u"Corzelle 7 .Net Framework Package";

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  for (const StringView method : {u"AddEntry", u"RemoveEntry"})
    CoreScriptingService().RegisterMethod(TNorvikAssemblyInfo::Class(), method);
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TMSBuildVersion>());
}

}  // namespace Norvik::DotNetFrameWork
