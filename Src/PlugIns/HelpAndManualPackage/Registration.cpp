#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManual {

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  const Ref<ICoreActionService> service = ActionService();
  service->RegisterAction(u"Help Compilers", HM3Action(), u"HM3");
  service->RegisterAction(u"Help Compilers", HM4Action(), u"HM4");
  OptionsService().RegisterOptions(TCZHM3Options::Class(), u"HM3");
  if (!context.GetIsIDE()) return;
  for (const TClassInfo* action : {&HM3Action(), &HM4Action()}) {
    std::vector<TPropertyPageClass> pages{HM3SettingsFrame};
    std::ranges::move(OutputFrames(*action), std::back_inserter(pages));
    service->RegisterPropertyPages(*action, std::move(pages));
  }
  RegisterEditors();
  OptionsService().RegisterOptionPages(TCZHM3Options::Class(), {HM3OptFrame});
}

}  // namespace Norvik::HelpAndManual
