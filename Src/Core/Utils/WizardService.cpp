/*
 * Keeps the host's wizard service in one slot and supplies a do-nothing service while the slot is
 * empty.
 */
#include "Core/Utils/WizardService.h"

#include "Core/Utils/HostSlot.h"

namespace Norvik::Core {
namespace {

THostSlot<Ref<IWizardService>> hostService;

}  // namespace

Ref<IWizardService> TCoreWizardService::Get() {
  const Ref<IWizardService> service = hostService.Get();
  // Made for this call and not stored, so a service set later is found by the next `Get`.
  return service ? service : New<TWizardService>();
}

void TCoreWizardService::Set(Ref<IWizardService> service) { hostService.Set(std::move(service)); }

}  // namespace Norvik::Core
