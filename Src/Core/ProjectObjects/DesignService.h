#pragma once

#include "Core/Classes/ProjectObject.h"

namespace Norvik::Core {

/// Lists the objects of the project that a host is editing, for the pages that offer a choice of them.
class IProjectObjectDesignService : public virtual IInterface {
 public:
  /// In the project's order. The category ignores case.
  virtual std::vector<Ref<IProjectObject>> GetObjectList(StringView category) = 0;
};

/// The service that the host has set; null until then.
Ref<IProjectObjectDesignService> CZProjectObjectDesignServices();
void SetCZProjectObjectDesignServices(Ref<IProjectObjectDesignService> service);

}  // namespace Norvik::Core
