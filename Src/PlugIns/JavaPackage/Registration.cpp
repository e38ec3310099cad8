/*
 * Hooks the Java package into its host. Initialize registers two settings classes for
 * serialization and looks for JDKs; CZRegister then hands the actions, compilers, options and
 * script methods to the core services. Pages are asked for in the IDE alone, so another host gets
 * the same actions without them.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKDiscovery.h"
#include "PlugIns/JavaPackage/Pages.h"

namespace Norvik::JavaPackage {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {u"Compilers", JavaCompilerAction, u"JAVAICON", {JavaCompFrame, JavaCustFrame}},
      {u"Build Tools", AntAction, u"ANTICON", {AntFrame, AntLogFrame}},
  };
}

}  // namespace

extern "C" void Initialize() {
  TSerializationRegistry::RegisterClasses<TCZJikesCompilerSettings, TCZBorlandJavaCompilerSettings>();
  DiscoverJDKs();
}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  // The rows carry their pages in either case; this argument decides whether they are registered
  // too.
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  for (const TCZJavaCompilerDef& compiler : JavaCompilers()) CZJavaCompilerFactory().RegisterCompiler(compiler);
  OptionsService().RegisterOptions(TCZJDKOptions::Class(), u"JAVAICON");
  OptionsService().RegisterOptions(TCZAntOptions::Class(), u"ANTICON");
  for (const StringView method : {u"GetJDKVar", u"GetJDKByName", u"GetJDKInfo", u"GetDefaultJDK"})
    CoreScriptingService().RegisterMethod(TCZJDKOptions::Class(), method);
  CoreScriptingService().RegisterMethod(TCZJDKOptions::Class(), u"GetJDKInfo", u"GetJDKByIndex");
  // What follows is user interface. A registration that hosts outside the IDE need as well has to
  // stand above this line.
  if (!context.GetIsIDE()) return;
  OptionsService().RegisterOptionPages(TCZJDKOptions::Class(), {JDKOptFrame});
  OptionsService().RegisterOptionPages(TCZAntOptions::Class(), {AntOptionsFrame});
}

}  // namespace Norvik::JavaPackage
