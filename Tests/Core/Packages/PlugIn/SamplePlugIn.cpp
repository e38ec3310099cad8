#include "Core/Actions/Action.h"
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"

namespace Norvik::Core {
namespace {

class TSampleAction final : public TCZAction {
  CZ_CLASS(TSampleAction, TCZAction)
};

void TSampleAction::Describe(TClassBuilder<TSampleAction>& self) {
  self.StoredAs(u"action.sample").Action({.Name = u"Sample"});
}

}  // namespace

extern "C" void Initialize() {}
extern "C" const char16_t DESCRIPTION[] = u"Sample Package";
extern "C" void CZRegister(IPackageLoadContext&) { ActionService()->RegisterAction<TSampleAction>(u"Samples"); }

}  // namespace Norvik::Core
