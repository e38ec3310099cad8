#include "Core/Serialization/SerializableObject.h"

#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {

void TSerializableObject::Describe(TClassBuilder<TSerializableObject>&) {}

TSerializableObject::TSerializableObject() : FId(NewGUIDString()) {}

String TSerializableObject::RequireObjectID() {
  if (GetObjectID().empty()) SetObjectID(NewGUIDString());
  return GetObjectID();
}

void TSerializableObject::ResetID() {
  FId = NewGUIDString();
  GetChildren(&ISerializable::ResetID);
}

void TSerializableObject::ResetAllIDs() {
  FId = NewGUIDString();
  GetChildren(&ISerializable::ResetAllIDs);
}

void TSerializableObject::RestoreID() { GetChildren(&ISerializable::RestoreID); }

}  // namespace Norvik::Core
