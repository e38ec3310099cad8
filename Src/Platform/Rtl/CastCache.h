#pragma once

#include <typeinfo>

namespace Norvik {

/// Casts to `U` in a walk over many objects of few classes. A cast that fails looks through the whole class tree,
/// while the class of an object is known at once, so what the last class gave is remembered. For one thread.
template <class U>
class TCastCache {
 public:
  /// Null when the object is no `U`.
  template <class T>
  U* Cast(T& object) {
    if (const std::type_info& type = typeid(object); &type != FType) {
      FType = &type;
      FIsU = dynamic_cast<U*>(&object) != nullptr;
    }
    return FIsU ? dynamic_cast<U*>(&object) : nullptr;
  }

 private:
  const std::type_info* FType{nullptr};
  bool FIsU{false};
};

}  // namespace Norvik
