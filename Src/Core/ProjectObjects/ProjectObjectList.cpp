#include "Core/ProjectObjects/ProjectObjectList.h"

namespace Norvik::Core {

void TCZProjectObjectList::AddObject(IProjectObject* object) {
  const std::lock_guard lock(FLock);
  if (object && !GetObjectByName(object->GetName(), object->GetCategory())) FObjects.emplace_back(object);
}

void TCZProjectObjectList::ResetObjects() {
  for (const Ref<IProjectObject>& object : GetObjects()) object->Reset();
}

std::vector<Ref<IProjectObject>> TCZProjectObjectList::GetObjects() const {
  const std::lock_guard lock(FLock);
  return FObjects;
}

Ref<IProjectObject> TCZProjectObjectList::GetObjectByName(StringView name, StringView category) const {
  const std::lock_guard lock(FLock);
  for (const Ref<IProjectObject>& object : FObjects) {
    if (SameText(object->GetCategory(), category) && SameText(object->GetName(), name)) return object;
  }
  return nullptr;
}

}  // namespace Norvik::Core
