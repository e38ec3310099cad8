#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/ExtrasPackage/Package.h"

namespace Norvik::ExtrasPackage {
namespace {

struct TActionRow {
  StringView Category;
  const TClassInfo& (*Class)();
  StringView Icon;
  /// In the order of their tabs.
  std::vector<TPropertyPageClass> Pages;
};

std::vector<TActionRow> ActionRows() {
  return {
      {u"Files & Directories", FileDependencyAction, u"FILEDEP", {DependencyFileFrame, DependencyDateFrame}},
      {u"Misc",
       SpellCheckAction,
       u"HSPELL",
       {SpellCheckSourceFrame, SpellCheckOptionsFrame, SpellCheckDictionaryFrame}},
      {u"Misc", EncryptPackageAction, u"HEXPORTCZAP", {DeckwrightEncryptPkgFrame}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  const Ref<ICoreActionService> service = ActionService();
  for (TActionRow& row : ActionRows()) {
    service->RegisterAction(row.Category, row.Class(), row.Icon);
    if (context.GetIsIDE()) service->RegisterPropertyPages(row.Class(), std::move(row.Pages));
  }
}

}  // namespace Norvik::ExtrasPackage
