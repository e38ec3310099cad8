#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "Core/Actions/ActionHost.h"

namespace Norvik::Core {

/// The objects that a build has made, in the order in which they came, each with a lock that an action holds while it
/// works on the object. Names and categories ignore case. Any thread may use the list. Scripts can only read it.
class TCZProjectObjectList final : public TWeakReferencedObject {
 public:
  /// Does nothing for null, and when the name is taken in that category.
  void AddObject(IProjectObject* object);
  /// Whoever holds or awaits a deleted object still gets it and releases it as usual.
  void DeleteObject(StringView name, StringView category);
  void Clear();
  void ResetObjects();

  int GetCount() const;
  std::vector<Ref<IProjectObject>> GetObjects() const;
  /// These answer null or -1 when there is none.
  Ref<IProjectObject> GetObject(int index) const;
  Ref<IProjectObject> GetObjectByName(StringView name, StringView category) const;
  Ref<IProjectObject> FindObjectByName(StringView name) const;
  int GetIndexOfObject(StringView name, StringView category, int startIndex = 0) const;
  int GetIndexOfObject(const IProjectObject& object, int startIndex = 0) const;
  bool IsDuplicateObject(StringView name, StringView category) const;

  /// Waits until the calling thread holds the object. Holds nest, and each needs its own release.
  Ref<IProjectObject> AquireObject(StringView name, StringView category);
  /// Does nothing unless the calling thread holds the object.
  void ReleaseObject(const IProjectObject& object);

 private:
  struct THold;

  int IndexOf(int startIndex, const auto& matches) const;

  /// Recursive, so that the operations can build on each other; a wait always holds it exactly once.
  mutable std::recursive_mutex FLock;
  std::vector<Ref<IProjectObject>> FObjects;
  /// One for each object that is held or awaited.
  std::vector<std::shared_ptr<THold>> FHolds;
};
using ICZProjectObjectListPrvIntf = TCZProjectObjectList;
using IProjectObjectList = TCZProjectObjectList;

}  // namespace Norvik::Core
