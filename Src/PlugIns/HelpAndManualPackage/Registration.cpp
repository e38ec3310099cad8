/*
 * Hands the package to the host: `CZRegister` gives the action service the icons and the actions
 * with their pages, and the options service the locations.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/HelpAndManualPackage/Options/HMOptions.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

constexpr StringView HelpCompilers = u"Help Compilers";

/// The settings, then a page for each output format.
std::vector<TPropertyPageClass> PagesOf(const TClassInfo& actionClass) {
  std::vector<TPropertyPageClass> pages{HM3SettingsFrame};
  // `pages` already holds the settings page, so the output pages come after it: eight or eleven in
  // all, depending on the action.
  std::ranges::move(OutputFrames(actionClass), std::back_inserter(pages));
  return pages;
}

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {HelpCompilers, HM3Action, u"HM3", PagesOf(HM3Action())},
      {HelpCompilers, HM4Action, u"HM4", PagesOf(HM4Action())},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  OptionsService().RegisterOptions(TCZHM3Options::Class(), u"HM3");
  // Outside the IDE the package stops here, with its actions and options registered but no editors
  // or options page.
  if (!context.GetIsIDE()) return;
  RegisterEditors();
  OptionsService().RegisterOptionPages(TCZHM3Options::Class(), {HM3OptFrame});
}

}  // namespace Norvik::HelpAndManualPackage
