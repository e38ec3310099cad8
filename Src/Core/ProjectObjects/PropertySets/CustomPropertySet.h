#pragma once

#include "Core/ProjectObjects/PropertySets/PropertySet.h"
#include "Core/ScriptObjects/PropertyStore.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {

/// A kind of property set that a custom action package defines.
struct TCustomPropertySetKind {
  struct TProperty {
    String Name;
    TPropertyTypeCode Type{TPropertyTypeCode::String};
    String DefaultValue;
  };

  String TypeName;
  std::vector<TProperty> Properties;
};

/// "propertyset.mybuildinfo" for the kind "My Build.Info".
String PropertySetStoredName(StringView typeName);

/// A set whose values are in a property store. It ignores exclusions, and `Reset` leaves its values.
class TCZCustomPropertySetObject final : public TCZPropertySetObject,
                                         public ISerializeAs,
                                         public ICustomPropertyObject,
                                         public IHasScriptObject {
  CZ_CLASS(TCZCustomPropertySetObject, TCZPropertySetObject)
 public:
  /// Starts anew with the kind's properties and their defaults.
  void Setup(const TCustomPropertySetKind& kind);
  /// Also sets the object up, when such a kind is registered.
  void SetTypeName(StringView typeName);
  String TypeName() const override { return Read(FTypeName); }
  Ref<IPropertyStore> GetPropertyStore() const { return Read(FStore); }

  bool HasProperty(StringView name) override { return std::as_const(*this).HasProperty(name); }
  bool HasProperty(StringView name) const override { return GetPropertyStore()->Find(name); }
  String GetPropertyAsString(StringView name, TIfUnknown ifUnknown = TIfUnknown::Raise) override;
  /// Raises for a value that does not fit, also with `Ignore`.
  void SetPropertyAsString(StringView name, StringView value, TIfUnknown ifUnknown = TIfUnknown::Raise) override;
  TAcceptance CanAcceptValue(StringView name, StringView value) override;
  /// In the order of the store.
  String GetPropertyList() override;
  String ToString() override { return {}; }

  String GetSerializeName() const override { return PropertySetStoredName(TypeName()); }
  void UpdateProperty(StringView name, StringView value) override;
  void WriteProperties(ICustomPropertyWriter& writer) override;
  Ref<IDispatch> GetDispatchObject() override;

 private:
  Ref<IProperty> Find(StringView name, TIfUnknown ifUnknown) const;

  String FTypeName;
  Ref<IPropertyStore> FStore{New<TPropertyStore>()};
};

}  // namespace Norvik::Core
