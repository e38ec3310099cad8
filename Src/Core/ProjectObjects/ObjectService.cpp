#include "Core/ProjectObjects/ObjectService.h"

#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {

void TCZProjectObjectServiceImpl::DescribeMembers(TDispatchBuilder<TCZProjectObjectServiceImpl>& self) {
  using T = TCZProjectObjectServiceImpl;
  self.Method(u"RegisterObject", &T::RegisterObject);
  self.Method(u"UnRegisterObject", &T::UnRegisterObject);
  self.Method(u"GetRegisteredObject", [](T& service, StringView name, StringView category) {
    return ToScriptValue(service.GetRegisteredObject(name, category));
  });
  self.Method(u"IsDuplicateObject", &T::IsDuplicateObject);
  self.Method(u"AquireProjectObject", [](T& service, StringView name, StringView category) {
    return ToScriptValue(service.AquireProjectObject(name, category));
  });
  self.Method(u"ReleaseObject", &T::ReleaseObject);
}

Ref<IProjectObjectList> TCZProjectObjectServiceImpl::GetVisibleObjects() const {
  if (!FRoot) return FOwn;
  const auto merged = New<TCZProjectObjectList>();
  for (const Ref<IProjectObjectList>& list : {FOwn, FRoot->GetVisibleObjects()}) {
    for (const Ref<IProjectObject>& object : list->GetObjects()) merged->AddObject(object);
  }
  return merged;
}

TProjectObjects TCZProjectObjectServiceImpl::GetSearchList(StringView category) const {
  TProjectObjects objects = FOwn->GetObjects(category);
  if (FRoot) std::ranges::move(FRoot->GetVisibleObjects()->GetObjects(category), std::back_inserter(objects));
  return objects;
}

int TCZProjectObjectServiceImpl::GetSearchIndex(StringView name, StringView category) const {
  const TProjectObjects objects = GetSearchList(category);
  const auto found = std::ranges::find_if(objects, [&](const auto& each) { return SameText(each->GetName(), name); });
  return found == objects.end() ? -1 : static_cast<int>(found - objects.begin());
}

Ref<IProjectObject> TCZProjectObjectServiceImpl::GetSearchItem(int index, StringView category) const {
  const TProjectObjects objects = GetSearchList(category);
  return index >= 0 && index < std::ssize(objects) ? objects[index] : nullptr;
}

void TCZProjectObjectServiceImpl::UnRegisterObject(IProjectObject& object) {
  FOwn->DeleteObject(object.GetName(), object.GetCategory());
}

Ref<IProjectObject> TCZProjectObjectServiceImpl::GetRegisteredObject(StringView name, StringView category) {
  const Ref<IProjectObject> own = FOwn->GetObjectByName(name, category);
  return own || !FRoot ? own : FRoot->GetRegisteredObject(name, category);
}

bool TCZProjectObjectServiceImpl::IsDuplicateObject(StringView name, StringView category) {
  return FOwn->IsDuplicateObject(name, category);
}

Ref<IProjectObject> TCZProjectObjectServiceImpl::AquireProjectObject(StringView name, StringView category) {
  const Ref<IProjectObject> own = FOwn->AquireObject(name, category);
  return own || !FRoot ? own : FRoot->AquireProjectObject(name, category);
}

void TCZProjectObjectServiceImpl::ReleaseObject(IProjectObject& object) {
  FOwn->ReleaseObject(object);
  if (FRoot) FRoot->ReleaseObject(object);
}

Variant ToScriptValue(IInterface* object) {
  return CoreScriptingService().GetDispatchWrapper(object, TOwnership::Owned);
}

}  // namespace Norvik::Core
