#pragma once

#include <any>
#include <vector>

namespace Norvik::Core {

/// What higher layers hang on a class or a property: values of their own types, which they find again by type.
class TAttachments {
 public:
  void Add(std::any value) { FValues.push_back(std::move(value)); }

  /// The last one of that type, or null.
  template <class T>
  const T* Find() const {
    for (auto value = FValues.rbegin(); value != FValues.rend(); ++value) {
      if (const T* found = std::any_cast<T>(&*value)) return found;
    }
    return nullptr;
  }

  /// All of that type, in the order in which they were added.
  template <class T>
  std::vector<const T*> All() const {
    std::vector<const T*> all;
    for (const std::any& value : FValues) {
      if (const T* found = std::any_cast<T>(&value)) all.push_back(found);
    }
    return all;
  }

 private:
  std::vector<std::any> FValues;
};

}  // namespace Norvik::Core
