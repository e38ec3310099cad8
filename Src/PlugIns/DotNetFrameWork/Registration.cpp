#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Within a category, this is the order that a toolbox shows. Each .NET action adds its row.
std::vector<TActionRow> ActionRows() { return {}; }

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
}

}  // namespace Norvik::DotNetFrameWork
