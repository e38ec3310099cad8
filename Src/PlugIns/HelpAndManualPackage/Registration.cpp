#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/HelpAndManualPackage/Package.h"

namespace Norvik::HelpAndManual {

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext&) {
  const Ref<ICoreActionService> service = ActionService();
  service->RegisterAction(u"Help Compilers", HM3Action(), u"HM3");
  service->RegisterAction(u"Help Compilers", HM4Action(), u"HM4");
  OptionsService().RegisterOptions(TCZHM3Options::Class(), u"HM3");
}

}  // namespace Norvik::HelpAndManual
