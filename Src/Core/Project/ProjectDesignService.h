#pragma once

#include "Core/Project/Project.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/Utils/HostSlot.h"

namespace Norvik::Core {

/// The design service over a whole project, for a host to hand to `SetCZProjectObjectDesignServices`.
class TCZProjectObjectDesignServiceImpl final : public TInterfacedDispatchWrapper, public IProjectObjectDesignService {
  CZ_SCRIPT_OBJECT(TCZProjectObjectDesignServiceImpl)
 public:
  explicit TCZProjectObjectDesignServiceImpl(Ref<ICZProject> project) { SetProject(std::move(project)); }

  void SetProject(Ref<ICZProject> project) { FProject.Set(std::move(project)); }

  /// Raises while there is no project.
  TProjectObjects GetObjectList(StringView category) override;
  /// Null when there is none.
  Ref<IProjectObject> GetRegisteredObject(StringView name, StringView category);

 private:
  THostSlot<Ref<ICZProject>> FProject;
};

}  // namespace Norvik::Core
