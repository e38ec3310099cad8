/*
 * Implements property sets whose properties come from a definition at run time and not from the
 * class. Setup fills a property store from that definition, and the set's reads, writes, listing
 * and serialization then go through the current store. SetTypeName finds the definition in the
 * type registry and calls Setup. Scripts get a separate wrapper that offers the stored properties
 * as members beside a few fixed methods.
 */
#include "Core/ProjectObjects/PropertySets/CustomPropertySet.h"

#include "Core/Actions/ActionInterfaces.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"

namespace Norvik::Core {
namespace {

// Holds the set and the store that was current when the wrapper was made. An index from
// FindRunTimeMember thus refers to the same store in the get or put that follows, even if Setup
// has given the set a new one meanwhile.
class TCZCustomPropertySetDispatchWrapper final : public TInterfacedDispatchWrapper, public IDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZCustomPropertySetDispatchWrapper)
 public:
  explicit TCZCustomPropertySetDispatchWrapper(TCZCustomPropertySetObject& set)
      : FSet(&set), FStore(set.GetPropertyStore()) {}

  Ref<IInterface> GetObject() override { return FSet; }

 private:
  IProperty& Require(StringView name) const {
    IProperty* property = FStore->Find(name);
    if (!property) throw Exception(u"Property :" + name + u" not found");
    return *property;
  }

  std::optional<int> FindRunTimeMember(StringView name) override {
    return FStore->Find(name) ? std::optional(FStore->IndexOf(name)) : std::nullopt;
  }
  THResult GetRunTimeMember(int index, Variant& result) override {
    result = FStore->Item(index).GetValue();
    return S_OK;
  }
  THResult PutRunTimeMember(int index, const Variant& value) override {
    FStore->Item(index).SetValue(value);
    return S_OK;
  }

  const Ref<TCZCustomPropertySetObject> FSet;
  const Ref<IPropertyStore> FStore;
};

void TCZCustomPropertySetDispatchWrapper::DescribeMembers(TDispatchBuilder<TCZCustomPropertySetDispatchWrapper>& self) {
  using T = TCZCustomPropertySetDispatchWrapper;
  // The built-in kinds take a last flag in these two methods, so a script may pass one here too.
  using TFlag = std::optional<Variant>;
  self.Method(u"HasProperty", [](T& it, StringView name) { return it.FSet->HasProperty(name); });
  // The flag is accepted but not read, so an unknown name raises whatever the script passes.
  self.Method(u"GetPropertyAsString", [](T& it, StringView name, TFlag) { return it.Require(name).GetAsString(); });
  self.Method(u"SetPropertyAsString",
              [](T& it, StringView name, StringView value, TFlag) { it.Require(name).SetAsString(value); });
  self.Method(u"GetPropertyList", [](T& it) { return it.FSet->GetPropertyList(); });
  self.Property(u"TypeName", [](T& it) { return it.FSet->TypeName(); });
}

}  // namespace

String PropertySetStoredName(StringView typeName) {
  String name = LowerCase(typeName);
  // Names that differ only in case, spaces or dots end up the same: "A.B" and "AB" both give
  // "propertyset.ab".
  std::erase_if(name, [](char16_t c) { return c == u' ' || c == u'.'; });
  return u"propertyset." + name;
}

void TCZCustomPropertySetObject::Describe(TClassBuilder<TCZCustomPropertySetObject>& self) {
  using T = TCZCustomPropertySetObject;
  self.Property(u"CustomPropertySetTypeName", &T::TypeName, &T::SetTypeName);
}

void TCZCustomPropertySetObject::Setup(const TCustomPropertySetKind& kind) {
  const auto store = New<TPropertyStore>();
  // The new store is filled before the lock is taken, so other threads never meet a half-filled
  // one. Whoever already took the old store keeps it alive through their own reference.
  for (const auto& [name, type, defaultValue] : kind.Properties) store->AddProperty(name, type, defaultValue);
  const auto lock = Lock();
  FStore = store;
  FTypeName = kind.TypeName;
}

void TCZCustomPropertySetObject::SetTypeName(StringView typeName) {
  // The name is written first so that it stays even when no such kind is registered. When one is,
  // Setup replaces the store, and values set earlier are lost, so the type name has to come before
  // the values.
  Write(FTypeName, typeName);
  if (const auto kind = TPropertySetServices::TypeRegistry()->GetCustomPropertySetDef(typeName)) Setup(*kind);
}

Ref<IProperty> TCZCustomPropertySetObject::Find(StringView name, TIfUnknown ifUnknown) const {
  // The reference is taken while the temporary store reference still lives, so the property
  // outlasts a change of store.
  const Ref<IProperty> property(GetPropertyStore()->Find(name));
  if (property || ifUnknown == TIfUnknown::Ignore) return property;
  throw Exception(u"Property :" + name + u" not found on PropertySet : " + GetName());
}

String TCZCustomPropertySetObject::GetPropertyAsString(StringView name, TIfUnknown ifUnknown) {
  const Ref<IProperty> property = Find(name, ifUnknown);
  return property ? property->GetAsString() : String();
}

void TCZCustomPropertySetObject::SetPropertyAsString(StringView name, StringView value, TIfUnknown ifUnknown) {
  const Ref<IProperty> property = Find(name, ifUnknown);
  if (!property) return;
  if (ifUnknown == TIfUnknown::Raise) RequireAcceptable(name, value);
  property->SetAsString(value);
}

TAcceptance TCZCustomPropertySetObject::CanAcceptValue(StringView name, StringView value) {
  const Ref<IProperty> property = Find(name, TIfUnknown::Ignore);
  // The empty answer has no type name, which RequireAcceptable takes as nothing to complain about.
  if (!property) return {};
  // TAcceptance::Of has no case for dates, so they are tested here. Other properties are judged by
  // the type of the value they hold now.
  if (property->PropertyType == TPropertyTypeCode::DateTime) return {TryStrToDateTime(value).has_value(), u"DateTime"};
  return TAcceptance::Of(PlainTypeInfo(property->GetValue().Type()), value);
}

String TCZCustomPropertySetObject::GetPropertyList() {
  TStringList names;
  // The local reference keeps the store alive for the whole loop, even if Setup replaces it
  // meanwhile.
  for (const auto store = GetPropertyStore(); const Ref<IProperty>& property : *store) names.Add(property->Name);
  return names.GetCommaText();
}

void TCZCustomPropertySetObject::UpdateProperty(StringView name, StringView value) {
  // Ignore makes a name that the store lacks pass without an exception, and it skips the check by
  // RequireAcceptable.
  SetPropertyAsString(name, value, TIfUnknown::Ignore);
}

void TCZCustomPropertySetObject::WriteProperties(ICustomPropertyWriter& writer) {
  for (const auto store = GetPropertyStore(); const Ref<IProperty>& property : *store) {
    // The type's numeric value is the index into the table, so the enumeration and the table must
    // keep the same order.
    const TCustomPropType type = ConstToXMLPropType[static_cast<int>(property->PropertyType)];
    writer.WriteProperty(property->Name, type, property->GetAsString());
  }
}

Ref<IDispatch> TCZCustomPropertySetObject::GetDispatchObject() {
  return New<TCZCustomPropertySetDispatchWrapper>(*this);
}

}  // namespace Norvik::Core
