#pragma once

#include <algorithm>
#include <mutex>

#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// An ordered list of stored objects, which are its children. Any thread may use the list. A bad index is no error.
template <class TItem>
class TStoredList : public TSerializableObject {
 public:
  std::vector<Ref<TItem>> Items() const {
    const std::lock_guard lock(FLock);
    return FItems;
  }
  int GetCount() const { return static_cast<int>(Items().size()); }

  Ref<TItem> GetItem(int index) const {
    const std::lock_guard lock(FLock);
    return Has(index) ? FItems[index] : nullptr;
  }

  /// Takes the script value of an item. -1 for anything else.
  int IndexOf(const Variant& value) const {
    if (!value.IsObject()) return -1;
    const std::vector<Ref<TItem>> items = Items();
    const auto found = std::ranges::find(items, CoreScriptingService().ObjectFromVar(value).As<TItem>());
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
  }

  /// Returns the item. Null is not added.
  Ref<TItem> Add(Ref<TItem> item) {
    const std::lock_guard lock(FLock);
    if (item) FItems.push_back(item);
    return item;
  }

  void Delete(int index) {
    const std::lock_guard lock(FLock);
    if (Has(index)) FItems.erase(FItems.begin() + index);
  }

  void Clear() {
    const std::lock_guard lock(FLock);
    FItems.clear();
  }

  void GetChildren(const TSerializeChildProc& visit) override {
    for (const Ref<TItem>& item : Items()) visit(*item);
  }
  void AddChildObject(const Ref<ISerializable>& child) override { Add(child.As<TItem>()); }

 private:
  bool Has(int index) const { return index >= 0 && index < std::ssize(FItems); }

  mutable std::mutex FLock;
  std::vector<Ref<TItem>> FItems;
};

}  // namespace Norvik::Core
