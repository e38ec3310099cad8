#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/Subversion/Actions/ActionRows.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using enum TSvnAction;

/// The order in which the pages are registered.
constexpr TSvnAction PageOrder[] = {Add,  Delete, Checkout, Cleanup, Commit, Copy,   Export,  Import,
                                    Info, MkDir,  Update,   Status,  Switch, Revert, Generic, PinExternals};

std::vector<TPropertyPageClass> PagesOf(TSvnAction action) {
  if (action == PinExternals) return {SubversionPinExternalsFrame};
  if (action == Generic) return {SubversionActionFrame};
  return {SubversionActionFrame, SubversionBaseOptionFrame};
}

}  // namespace

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  const Ref<ICoreActionService> service = ActionService();
  service->SetPackageIcons(Icons);
  for (const TSvnActionRow& row : ActionRows()) service->RegisterAction(u"Subversion", row.Class(), row.Icon);
  OptionsService().RegisterOptions(TSubversionOptions::Class(), u"Subversion");
  if (!context.GetIsIDE()) return;
  for (const TSvnAction action : PageOrder) service->RegisterPropertyPages(ActionRow(action).Class(), PagesOf(action));
  OptionsService().RegisterOptionPages(
      TSubversionOptions::Class(),
      {SubversionOptionsFrame, SubversionUtilityOptionsFrame, SubversionRepositoryOptionsFrame});
}

}  // namespace Norvik::SubversionPackage
