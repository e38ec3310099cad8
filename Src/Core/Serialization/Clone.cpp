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

void CopyProperties(ISerializable& source, ISerializable& copy) {
  for (const TPropertyInfo* property : source.ClassType().PropertiesByName()) {
    if (!property->IsStored(source)) continue;
    if (const auto* other = property->Attachments.Find<TClonedAs>()) {
      property = &source.ClassType().GetProperty(other->PropertyName);
    }
    const Variant value = property->GetValue(source);
    // No reader would call the setter for a value that files leave out, so call it only when it makes a difference.
    if (!property->IsOmitted(value) || property->GetValue(copy) != value) property->SetValue(copy, value);
  }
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
  CopyProperties(source, *copy);
  source.GetChildren([&](ISerializable& child) { copy->AddChildObject(Copy(child, copy, root ? root : copy.Get())); });
  copy->SetObjectID(source.RequireObjectID());
  copy->Loaded();
  return copy;
}

}  // namespace

Ref<ISerializable> CopyNVXMLObject(ISerializable& source, ISerializable* root) { return Copy(source, nullptr, root); }

}  // namespace Norvik::Core
