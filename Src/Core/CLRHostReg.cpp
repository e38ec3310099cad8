#include "Core/CLRHostReg.h"

#include "Core/DotNet/AssemblyCache.h"
#include "Core/DotNet/CLROptions.h"
#include "Core/DotNet/FrameWorks.h"
#include "Core/DotNetActions/DotNetAction.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"

namespace Norvik::Core::CLRHostReg {

void CZRegister() {
  static std::atomic<bool> wasCalled = false;
  if (wasCalled.exchange(true)) return;
  RegisterCLROptions();
  RegisterManagedScriptEngines();

  constexpr StringView Requirement = u" - Corzelle requires at least version 2.0 of the .NET framework.";
  const Ref<ICZDotNetFrameWork> framework = DotNetFrameWorkInfoService().GetFrameWorkByVersion(u"v4.0");
  if (!framework) throw Exception(u"Unable to load the CLR for .NET Framework version v4.0" + Requirement);
  if (!CLRHost().Start(framework->CLRVersion)) throw Exception(u"Unable to start the .NET CLR" + Requirement);
  if (!CoreAssemblyCache().GetDomain()) throw Exception(u"Unable to initialise the .NET CLR" + Requirement);
  RegisterDotNetCustomAction();
}

}  // namespace Norvik::Core::CLRHostReg
