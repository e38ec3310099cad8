#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/Subversion/Actions/ActionRows.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"

namespace Norvik::SubversionPackage {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext&) {
  const Ref<ICoreActionService> service = ActionService();
  service->SetPackageIcons(Icons);
  for (const TSvnActionRow& row : ActionRows()) service->RegisterAction(u"Subversion", row.Class(), row.Icon);
  OptionsService().RegisterOptions(TSubversionOptions::Class(), u"Subversion");
}

}  // namespace Norvik::SubversionPackage
