#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "PlugIns/JavaPackage/AntAction.h"
#include "PlugIns/JavaPackage/CompilerFactory.h"
#include "PlugIns/JavaPackage/JDKDiscovery.h"

namespace Norvik::JavaPackage {

extern "C" void Initialize() {
  TSerializationRegistry::RegisterClasses<TCZJikesCompilerSettings, TCZBorlandJavaCompilerSettings>();
  DiscoverJDKs();
}

extern "C" void CZRegister(IPackageLoadContext& context) {
  const Ref<ICoreActionService> service = ActionService();
  service->RegisterAction<TCZJavaCompilerAction>(u"Compilers", u"JAVAICON");
  for (const TCZJavaCompilerDef& compiler : JavaCompilers()) CZJavaCompilerFactory().RegisterCompiler(compiler);
  OptionsService().RegisterOptions(TCZJDKOptions::Class(), u"JAVAICON");
  for (const StringView method : {u"GetJDKVar", u"GetJDKByName", u"GetJDKInfo", u"GetDefaultJDK"})
    CoreScriptingService().RegisterMethod(TCZJDKOptions::Class(), method);
  CoreScriptingService().RegisterMethod(TCZJDKOptions::Class(), u"GetJDKInfo", u"GetJDKByIndex");
  OptionsService().RegisterOptions(TCZAntOptions::Class(), u"ANTICON");
  service->RegisterAction(u"Build Tools", AntAction(), u"ANTICON");
  if (!context.GetIsIDE()) return;
}

}  // namespace Norvik::JavaPackage
