#include "Core/Project/ProjectDesignService.h"

namespace Norvik::Core {

void TCZProjectObjectDesignServiceImpl::DescribeMembers(TDispatchBuilder<TCZProjectObjectDesignServiceImpl>& self) {
  using T = TCZProjectObjectDesignServiceImpl;
  self.Method(u"GetObjectList", [](T& service, StringView category) {
    const auto list = New<TCZProjectObjectList>();
    for (const Ref<IProjectObject>& object : service.GetObjectList(category)) list->AddObject(object);
    return list;
  });
  self.Method(u"GetRegisteredObject", [](T& service, StringView name, StringView category) {
    return ToScriptValue(service.GetRegisteredObject(name, category));
  });
}

TProjectObjects TCZProjectObjectDesignServiceImpl::GetObjectList(StringView category) {
  const Ref<ICZProject> project = FProject.Get();
  Assert(project != nullptr, u"The design service lists the objects of a project only while it has one");
  return project->GetProjectObjectList()->GetObjects(category);
}

Ref<IProjectObject> TCZProjectObjectDesignServiceImpl::GetRegisteredObject(StringView name, StringView category) {
  const Ref<ICZProject> project = FProject.Get();
  return project ? project->GetProjectObjectService()->GetRegisteredObject(name, category) : nullptr;
}

}  // namespace Norvik::Core
