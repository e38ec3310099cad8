/*
 * Keeps objects in one vector and lends each of them to one thread at a time. Lookups run through
 * IndexOf and Find, either under FLock or on the copy that GetObjects returns. FLock guards the
 * vector and the table of holds alike. AquireObject enters a hold in that table or waits for one
 * to end, and ReleaseObject ends it, whether or not the object is still in the vector.
 */
#include "Core/ProjectObjects/ProjectObjectList.h"

#include <algorithm>

#include "Core/ProjectObjects/ObjectService.h"

namespace Norvik::Core {
namespace {

using TObjects = std::vector<Ref<IProjectObject>>;

// The predicate keeps views and not the text, so it must not outlive the strings it was made from.
auto Named(StringView name, StringView category) {
  return [=](const Ref<IProjectObject>& object) {
    return SameText(object->GetCategory(), category) && SameText(object->GetName(), name);
  };
}

int IndexOf(const TObjects& objects, int startIndex, const auto& matches) {
  // A negative start counts as 0, and a start at or past the end gives -1 without a comparison.
  for (int index = std::max(startIndex, 0); index < std::ssize(objects); ++index) {
    if (matches(objects[index])) return index;
  }
  return -1;
}

Ref<IProjectObject> Find(const TObjects& objects, const auto& matches) {
  const int index = IndexOf(objects, 0, matches);
  return index < 0 ? nullptr : objects[index];
}

}  // namespace

void TCZProjectObjectList::DescribeMembers(TDispatchBuilder<TCZProjectObjectList>& self) {
  using T = TCZProjectObjectList;
  self.Property(u"Count", &T::GetCount);
  self.Method(u"Get_Count", &T::GetCount);
  self.Method(u"FindObjectByName", [](T& list, StringView name) { return ToScriptValue(list.FindObjectByName(name)); });
  self.IndexedProperty(u"ProjectObjects", [](T& list, int index) {
    // The bounds check and the read use the same copy, so a deletion on another thread cannot come
    // between them.
    const TObjects objects = list.GetObjects();
    return ToScriptValue(objects[CheckedIndex(index, objects.size())]);
  });
}

void TCZProjectObjectList::AddObject(IProjectObject* object) {
  const std::lock_guard lock(FLock);
  // The search and the insertion share one lock, so two threads cannot both add the same name.
  // GetName and GetCategory run under FLock here and must not call back into this list, because
  // the mutex is not recursive.
  if (object && !Find(FObjects, Named(object->GetName(), object->GetCategory()))) FObjects.emplace_back(object);
}

void TCZProjectObjectList::DeleteObject(StringView name, StringView category) {
  const std::lock_guard lock(FLock);
  if (const int index = IndexOf(FObjects, 0, Named(name, category)); index >= 0)
    FObjects.erase(FObjects.begin() + index);
}

void TCZProjectObjectList::Clear() {
  const std::lock_guard lock(FLock);
  FObjects.clear();
}

void TCZProjectObjectList::ResetObjects() {
  // Runs on a copy, so FLock is free during each Reset and a Reset may use this list.
  for (const Ref<IProjectObject>& object : GetObjects()) object->Reset();
}

int TCZProjectObjectList::GetCount() const { return static_cast<int>(GetObjects().size()); }

TObjects TCZProjectObjectList::GetObjects() const {
  const std::lock_guard lock(FLock);
  return FObjects;
}

TObjects TCZProjectObjectList::GetObjects(StringView category) const {
  TObjects objects = GetObjects();
  std::erase_if(objects, [&](const Ref<IProjectObject>& object) { return !SameText(object->GetCategory(), category); });
  return objects;
}

Ref<IProjectObject> TCZProjectObjectList::GetObject(int index) const {
  const std::lock_guard lock(FLock);
  return index >= 0 && index < std::ssize(FObjects) ? FObjects[index] : nullptr;
}

Ref<IProjectObject> TCZProjectObjectList::GetObjectByName(StringView name, StringView category) const {
  const std::lock_guard lock(FLock);
  return Find(FObjects, Named(name, category));
}

Ref<IProjectObject> TCZProjectObjectList::FindObjectByName(StringView name) const {
  return Find(GetObjects(), [&](const Ref<IProjectObject>& object) { return SameText(object->GetName(), name); });
}

int TCZProjectObjectList::GetIndexOfObject(StringView name, StringView category, int startIndex) const {
  return IndexOf(GetObjects(), startIndex, Named(name, category));
}

int TCZProjectObjectList::GetIndexOfObject(const IProjectObject& object, int startIndex) const {
  return IndexOf(GetObjects(), startIndex, [&](const Ref<IProjectObject>& each) { return each == &object; });
}

bool TCZProjectObjectList::IsDuplicateObject(StringView name, StringView category) const {
  return !name.empty() && GetObjectByName(name, category);
}

Ref<IProjectObject> TCZProjectObjectList::AquireObject(StringView name, StringView category) {
  std::unique_lock lock(FLock);
  const Ref<IProjectObject> object = Find(FObjects, Named(name, category));
  if (!object) return nullptr;
  const auto self = std::this_thread::get_id();
  // A free object gets an entry with this thread as owner and a count of 0, which ends the wait at
  // once. An entry of another thread stays as it is, and the wait goes on until that entry is
  // erased. The entry's Ref keeps the object alive, so its address stays valid as the key.
  FReleased.wait(lock, [&] { return FHolds.try_emplace(object, object, self).first->second.Owner == self; });
  ++FHolds[object].Count;
  return object;
}

void TCZProjectObjectList::ReleaseObject(const IProjectObject& object) {
  const std::lock_guard lock(FLock);
  THold* hold = FindValue(FHolds, &object);
  // After two acquisitions the count is 2: the first release leaves 1 and returns, the second
  // reaches 0 and frees the object.
  if (!hold || hold->Owner != std::this_thread::get_id() || --hold->Count > 0) return;
  FHolds.erase(&object);
  // Waiters for different objects share this one condition, so all must wake and check their own.
  FReleased.notify_all();
}

}  // namespace Norvik::Core
