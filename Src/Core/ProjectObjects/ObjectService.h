#pragma once

#include "Core/ProjectObjects/ProjectObjectList.h"

namespace Norvik::Core {

using TProjectObjects = std::vector<Ref<IProjectObject>>;

/// The objects of one project, and behind them, for a proxy, those of its root project. Registering and
/// `IsDuplicateObject` concern only the own objects. Any thread may use it.
class TCZProjectObjectServiceImpl final : public TInterfacedDispatchWrapper, public IProjectObjectService {
  CZ_SCRIPT_OBJECT(TCZProjectObjectServiceImpl)
 public:
  explicit TCZProjectObjectServiceImpl(Ref<TCZProjectObjectServiceImpl> root = nullptr) : FRoot(std::move(root)) {}

  const Ref<TCZProjectObjectList>& OwnObjects() const { return FOwn; }
  /// Null except in a proxy.
  const Ref<TCZProjectObjectServiceImpl>& RootObjectSvc() const { return FRoot; }

  /// The own objects and then the root's, without those that an own one hides by its name and category.
  Ref<IProjectObjectList> GetVisibleObjects() const;
  /// The own objects of a category, and then all that the root sees of it. The first of a name is the visible one.
  TProjectObjects GetSearchList(StringView category) const;
  /// Positions in the search list. These answer -1 or null when there is none.
  int GetSearchIndex(StringView name, StringView category) const;
  Ref<IProjectObject> GetSearchItem(int index, StringView category) const;

  void RegisterObject(IProjectObject& object) override { FOwn->AddObject(&object); }
  void UnRegisterObject(IProjectObject& object) override;
  Ref<IProjectObject> GetRegisteredObject(StringView name, StringView category) override;
  bool IsDuplicateObject(StringView name, StringView category) override;
  Ref<IProjectObject> AquireProjectObject(StringView name, StringView category) override;
  void ReleaseObject(IProjectObject& object) override;

 private:
  const Ref<TCZProjectObjectList> FOwn{New<TCZProjectObjectList>()};
  const Ref<TCZProjectObjectServiceImpl> FRoot;
};

/// Holds a project object for the calling thread until the end of the scope. It is null when there is no service, or no
/// such object of the class `T`.
template <class T>
class TAcquired {
 public:
  TAcquired(Ref<IProjectObjectService> service, StringView name, StringView category)
      : FService(std::move(service)), FHeld(FService ? FService->AquireProjectObject(name, category) : nullptr) {}
  TAcquired(const TAcquired&) = delete;
  TAcquired& operator=(const TAcquired&) = delete;
  ~TAcquired() {
    if (FHeld) FService->ReleaseObject(*FHeld);
  }

  T* operator->() const { return FObject; }
  operator T*() const { return FObject; }

 private:
  Ref<IProjectObjectService> FService;
  Ref<IProjectObject> FHeld;
  T* FObject{dynamic_cast<T*>(FHeld.Get())};
};

/// Those of the objects that are a `T`.
template <class T>
std::vector<Ref<T>> OfClass(const TProjectObjects& objects) {
  std::vector<Ref<T>> found;
  for (const Ref<IProjectObject>& object : objects) {
    if (Ref<T> one = object.As<T>()) found.push_back(std::move(one));
  }
  return found;
}

/// The script form of a search for a name: the index is the result, and also goes to a second argument, if given.
template <class Service, int (Service::*Find)(StringView)>
int AnswerIndex(Service& service, TScriptMethodArgs arguments) {
  if (arguments.empty() || arguments.size() > 2) throw EDispatchError(DISP_E_BADPARAMCOUNT);
  const int index = (service.*Find)(arguments[0].AsString());
  if (arguments.size() == 2) arguments[1].Target() = index;
  return index;
}

/// The script value of an object, which it keeps alive. Null for no object.
Variant ToScriptValue(IInterface* object);

}  // namespace Norvik::Core
