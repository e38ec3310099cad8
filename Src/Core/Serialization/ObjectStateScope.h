#pragma once

#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// Marks an object as being read or written until the scope is left.
class [[nodiscard]] TObjectStateScope {
 public:
  TObjectStateScope(ISerializable& object, TObjectState state) : FObject(object) { FObject.ObjectStates = {state}; }
  TObjectStateScope(const TObjectStateScope&) = delete;
  TObjectStateScope& operator=(const TObjectStateScope&) = delete;
  ~TObjectStateScope() { FObject.ObjectStates = {}; }

 private:
  ISerializable& FObject;
};

}  // namespace Norvik::Core
