#pragma once

#include <mutex>

#include "Core/Classes/ProjectObject.h"
#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// A stored project object whose values are under a lock, since expressions and scripts read them from any branch
/// without acquiring the object.
class TGuardedProjectObject : public TSerializableObject, public IProjectObject {
  CZ_CLASS(TGuardedProjectObject, TSerializableObject)
 public:
  String GetName() const final { return Read(FName); }
  void SetName(StringView name) final { Write(FName, name); }

 protected:
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(FLock); }

  template <class Value>
  Value Read(const Value& field) const {
    const auto lock = Lock();
    return field;
  }
  void Write(auto& field, auto value) {
    const auto lock = Lock();
    field = std::move(value);
  }

  /// Adds a row that reaches a data member under the lock.
  template <class T, class Value, class Owner>
  static auto GuardedProperty(TClassBuilder<T>& self, StringView name, Value Owner::*member) {
    return self.Property(
        name, [member](T& object) { return object.Read(object.*member); },
        [member](T& object, const Value& value) { object.Write(object.*member, value); });
  }

 private:
  mutable std::recursive_mutex FLock;
  String FName;
};

}  // namespace Norvik::Core
