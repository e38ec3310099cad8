/*
 * Hands the actions of the package to the action service, each row joining a category, the
 * function that gives the class, an icon name and the pages.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/ExtrasPackage/Pages.h"

namespace Norvik::ExtrasPackage {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

constexpr StringView Misc = u"Misc";

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {u"Files & Directories", FileDependencyAction, u"FILEDEP", {DependencyFileFrame, DependencyDateFrame}},
      {Misc, SpellCheckAction, u"HSPELL", {SpellCheckSourceFrame, SpellCheckOptionsFrame, SpellCheckDictionaryFrame}},
      {Misc, EncryptPackageAction, u"HEXPORTCZAP", {DeckwrightEncryptPkgFrame}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  // The host decides about the pages: they are asked for in the IDE, while elsewhere the actions
  // are registered without them.
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
}

}  // namespace Norvik::ExtrasPackage
