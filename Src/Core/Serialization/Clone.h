#pragma once

#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// Attached to a row whose value is only the stored form of another property's. A clone copies that one instead.
struct TClonedAs {
  StringView PropertyName;
};

/// A new tree with the classes, stored properties, custom properties, ids and children of `source`. Its objects see
/// the calls and states of being read from a file, but values are copied exactly. `root` becomes the copy's root
/// object; without one, the copy is the root of its children.
Ref<ISerializable> CopyNVXMLObject(ISerializable& source, ISerializable* root);

}  // namespace Norvik::Core
