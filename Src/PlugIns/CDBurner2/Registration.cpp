/*
 * Hands the icons, the options and the action rows to the host's services when `CZRegister` is
 * called. Each row ties an action class to the pages that edit it, and the host's context decides
 * whether pages are wanted.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/CDBurner2/Options.h"
#include "PlugIns/CDBurner2/Pages.h"

namespace Norvik::CDBurner2 {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

constexpr StringView Burning = u"CD/DVD Burning";

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {Burning, BurnCDAction, u"BURNCD", {BurnCDFrame, CDFileSelectionFrame}},
      {Burning, CreateISOAction, u"CREATEISO", {CreateISOFrame, CDFileSelectionFrame}},
      {Burning, BurnISOAction, u"BURNISO", {BurnISOFrame}},
      {Burning, CheckReadyAction, u"CDREADY", {CheckDiscFrame}},
      {Burning, EraseCDRWAction, u"ERASECDRW", {EraseCDRWFrame}},
  };
}

}  // namespace

// Empty, because registering needs the context, which only `CZRegister` receives.
extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  RegisterOptions();
  if (context.GetIsIDE()) OptionsService().RegisterOptionPages(TCZCDOptions::Class(), {CDOptionsFrame});
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
}

}  // namespace Norvik::CDBurner2
