/*
 * Keeps a record for each class, found by the class's index, in one store that lives as long as
 * the process. Registrations fill the records, and member lists are built from them on demand and
 * kept until a method is registered or Cleanup runs. The public functions take the lock, which is
 * not recursive, so they must not call one another; the store's own members expect it to be held.
 */
#include "Core/ScriptObjects/DispatchWrapperData.h"

#include <deque>

namespace Norvik::Core {
namespace {

struct TClassData {
  std::optional<TMemberListFilter> Filter;
  std::shared_ptr<const TMemberList> Members;
  std::vector<TMemberData> RegisteredMethods;
  const TClassInfo* WrapperClass{nullptr};
};

struct TStore {
  TClassData& operator[](const TClassInfo& type) {
    // An index of 7 in a store of 3 records enlarges it to 8, so even a lookup can add empty
    // records.
    if (type.Index() >= std::ssize(ByIndex)) ByIndex.resize(type.Index() + 1);
    return ByIndex[type.Index()];
  }

  std::vector<TMemberData> RegisteredMethods(const TClassInfo& type) {
    std::vector<TMemberData> methods;
    TTextSet names;
    for (const TClassInfo* level = &type; level; level = level->Base()) {
      for (const TMemberData& method : (*this)[*level].RegisteredMethods) {
        if (names.insert(method.Alias).second) methods.push_back(method);
      }
    }
    return methods;
  }

  std::mutex Lock;
  std::deque<TClassData> ByIndex;  // growing it moves no entry
};

TStore& Store() {
  static auto& store = *new TStore;
  return store;
}

}  // namespace

std::shared_ptr<const TMemberList> TDispatchWrapperData::GetMemberListForClass(const TClassInfo& type,
                                                                               const TMemberListFilter& filter) {
  TStore& store = Store();
  const std::lock_guard lock(store.Lock);
  // This reference must survive RegisteredMethods below, which may enlarge the store while it
  // visits ancestors.
  TClassData& data = store[type];
  if (!data.Members) {
    // The filter outlives the list: after a registration drops the list, the new one is built with
    // the same filter.
    if (!data.Filter) data.Filter = filter;
    data.Members =
        std::make_shared<TMemberList>(TMemberList::OfInstances(type, *data.Filter, store.RegisteredMethods(type)));
  }
  return data.Members;
}

void TDispatchWrapperData::RegisterMethod(const TClassInfo& type, TMemberData method) {
  TStore& store = Store();
  const std::lock_guard lock(store.Lock);
  store[type].RegisteredMethods.push_back(std::move(method));
  // Lists of descendants contain this method too, so all lists go, not just that of `type`.
  for (TClassData& data : store.ByIndex) data.Members.reset();
}

std::vector<TMemberData> TDispatchWrapperData::GetRegisteredMethodsForClass(const TClassInfo& type) {
  const std::lock_guard lock(Store().Lock);
  return Store().RegisteredMethods(type);
}

void TDispatchWrapperData::RegisterWrapper(const TClassInfo& type, const TClassInfo& wrapperClass) {
  const std::lock_guard lock(Store().Lock);
  TClassData& data = Store()[type];
  if (!data.WrapperClass) data.WrapperClass = &wrapperClass;
}

const TClassInfo* TDispatchWrapperData::GetWrapperClass(const TClassInfo& type) {
  TStore& store = Store();
  const std::lock_guard lock(store.Lock);
  for (const TClassInfo* level = &type; level; level = level->Base()) {
    if (const TClassInfo* wrapperClass = store[*level].WrapperClass) return wrapperClass;
  }
  return nullptr;
}

void TDispatchWrapperData::Cleanup() {
  const std::lock_guard lock(Store().Lock);
  Store().ByIndex.clear();
}

}  // namespace Norvik::Core
