#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"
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
      {u"Compilers", CSharpCompilerAction, u"CSHARP", {}},
      {u"Compilers", CSProjCompilerAction, u"CSHARP", {}},
      {u"Compilers", VBDotNetCompilerAction, u"VBDOTNET", {}},
      {u"Compilers", VBProjCompilerAction, u"VBDOTNET", {}},
      {u"Compilers", JSharpCompilerAction, u"JSHARP", {}},
      {u"Compilers", JSProjCompilerAction, u"JSHARP", {}},
      {u"Compilers", BorlandCSBuilderProjCompilerAction, u"BDSPROJ", {}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  for (const StringView method : {u"AddEntry", u"RemoveEntry"})
    CoreScriptingService().RegisterMethod(TNorvikAssemblyInfo::Class(), method);
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TMSBuildVersion>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetTarget>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetDebugOptions>());
  CoreScriptingService().RegisterEnumConstants(EnumInfo<TDotNetWarningLevels>());
}

}  // namespace Norvik::DotNetFrameWork
