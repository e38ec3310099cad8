#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/CDBurner2/Options.h"

namespace Norvik::CDBurner2 {
namespace {

constexpr StringView Burning = u"CD/DVD Burning";

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  return {
      {Burning, BurnCDAction, u"BURNCD", {}},       {Burning, CreateISOAction, u"CREATEISO", {}},
      {Burning, BurnISOAction, u"BURNISO", {}},     {Burning, CheckReadyAction, u"CDREADY", {}},
      {Burning, EraseCDRWAction, u"ERASECDRW", {}},
  };
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  RegisterOptions();
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
}

}  // namespace Norvik::CDBurner2
