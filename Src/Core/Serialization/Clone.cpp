#include "Core/Serialization/Clone.h"

#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

class TCustomPropertyCopier final : public ICustomPropertyWriter {
 public:
  explicit TCustomPropertyCopier(ICustomPropertyObject& copy) : FCopy(copy) {}
  void WriteProperty(StringView name, TCustomPropType, StringView value) override { FCopy.UpdateProperty(name, value); }

 private:
  ICustomPropertyObject& FCopy;
};

/// Those rows that land in a child (`TPropertyInfo::LandsInChild`), or the others, as a reader sets them: the former
/// once the children are there.
enum class TRows { OwnObject, Children };

void CopyProperties(ISerializable& source, ISerializable& copy, TRows rows) {
  for (const TPropertyInfo* property : source.ClassType().PropertiesByName()) {
    if (!property->IsStored(source) || property->LandsInChild != (rows == TRows::Children)) continue;
    if (const auto* other = property->Attachments.Find<TClonedAs>()) {
      property = &source.ClassType().GetProperty(other->PropertyName);
    }
    const Variant value = property->GetValue(source);
    // No reader would call the setter for a value that files leave out, so call it only when it makes a difference.
    if (!property->IsOmitted(value) || property->GetValue(copy) != value) property->SetValue(copy, value);
  }
  if (rows == TRows::Children) return;
  if (auto* custom = dynamic_cast<ICustomPropertyObject*>(&source)) {
    TCustomPropertyCopier copier(dynamic_cast<ICustomPropertyObject&>(copy));
    custom->WriteProperties(copier);
  }
}

Ref<ISerializable> Copy(ISerializable& source, ISerializable* parent, ISerializable* root) {
  const Ref<ISerializable> copy = TSerializationRegistry::CreateObject(source.ClassType(), parent, source.ClassName());
  copy->SetRootObject(root);

  // The source is only read, and may be running on another thread meanwhile: mark the copy alone.
  const TObjectStateScope reading(*copy, TObjectState::osReading);
  CopyProperties(source, *copy, TRows::OwnObject);
  source.GetChildren([&](ISerializable& child) { copy->AddChildObject(Copy(child, copy, root ? root : copy.Get())); });
  CopyProperties(source, *copy, TRows::Children);
  copy->SetObjectID(source.RequireObjectID());
  copy->Loaded();
  return copy;
}

}  // namespace

Ref<ISerializable> CopyNVXMLObject(ISerializable& source, ISerializable* root) { return Copy(source, nullptr, root); }

}  // namespace Norvik::Core
