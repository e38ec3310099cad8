#include "Core/ProjectObjects/DesignService.h"

#include "Core/Utils/HostSlot.h"

namespace Norvik::Core {
namespace {

THostSlot<Ref<IProjectObjectDesignService>> designService;

}  // namespace

Ref<IProjectObjectDesignService> CZProjectObjectDesignServices() { return designService.Get(); }

void SetCZProjectObjectDesignServices(Ref<IProjectObjectDesignService> service) {
  designService.Set(std::move(service));
}

}  // namespace Norvik::Core
