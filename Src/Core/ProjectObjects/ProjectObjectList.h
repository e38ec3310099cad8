#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "Core/Actions/ActionHost.h"
#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {

/// The objects that a build has made, in the order in which they came, each with a lock that an action holds while it
/// works on the object. Names and categories ignore case. Any thread may use the list. Scripts can only read it.
class TCZProjectObjectList final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZProjectObjectList)
 public:
  /// Does nothing for null, and when the name is taken in that category.
  void AddObject(IProjectObject* object);
  /// Whoever holds or awaits a deleted object still gets it and releases it as usual.
  void DeleteObject(StringView name, StringView category);
  void Clear();
  void ResetObjects();

  int GetCount() const;
  std::vector<Ref<IProjectObject>> GetObjects() const;
  std::vector<Ref<IProjectObject>> GetObjects(StringView category) const;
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
  struct THold {
    Ref<IProjectObject> Object;
    std::thread::id Owner;
    int Count{0};
  };

  mutable std::mutex FLock;
  std::condition_variable FReleased;
  std::vector<Ref<IProjectObject>> FObjects;
  std::unordered_map<const IProjectObject*, THold> FHolds;
};
using ICZProjectObjectListPrvIntf = TCZProjectObjectList;
using IProjectObjectList = TCZProjectObjectList;

}  // namespace Norvik::Core
