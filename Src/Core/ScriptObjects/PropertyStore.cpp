#include "Core/ScriptObjects/PropertyStore.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// By type code.
constexpr TVarType VarTypes[] = {TVarType::Text,    TVarType::Text, TVarType::Integer,
                                 TVarType::Boolean, TVarType::Date, TVarType::Double};

TVarType VarTypeOf(TPropertyTypeCode type) {
  return VarTypes[CheckedIndex(static_cast<int>(type), std::size(VarTypes))];
}

/// Stricter than a variant's own conversion, which would read "1.5" and "true" as integers.
std::optional<Variant> Parse(StringView text, TVarType type) {
  switch (type) {
    case TVarType::Integer: return TryStrToInt(TrimmedView(text));
    case TVarType::Boolean: return text.empty() ? false : TryStrToBool(text);
    case TVarType::Date: return TryStrToDateTime(text);
    case TVarType::Double: return TryStrToFloat(text);
    default: return Variant(text);
  }
}

std::optional<Variant> Fit(const Variant& value, TPropertyTypeCode type) {
  if (value.IsText()) return Parse(value.Text(), VarTypeOf(type));
  try {
    if (type == TPropertyTypeCode::Strings && value.IsObject()) return StringsFromVar(value).Lines.GetText();
    return value.ConvertTo(VarTypeOf(type));
  } catch (const EVariantError&) {
    return std::nullopt;
  }
}

}  // namespace

void TStoreProperty::DescribeMembers(TDispatchBuilder<TStoreProperty>& self) {
  self.Property(u"Name", &TStoreProperty::Name);
  self.Property(u"PropertyType", &TStoreProperty::PropertyType);
  self.Property(u"Value", &TStoreProperty::GetValue, &TStoreProperty::SetValue);
  self.Property(u"AsString", &TStoreProperty::GetAsString, &TStoreProperty::SetAsString);
  self.Property(u"IsHidden", &TStoreProperty::IsHidden);
  self.Property(u"IsReadOnly", &TStoreProperty::IsReadOnly);
  self.Property(u"Category", &TStoreProperty::Category);
  self.Property(u"Description", &TStoreProperty::Description);
  self.Property(u"Alias", &TStoreProperty::Alias);
  self.Property(u"StringSubtype", &TStoreProperty::StringSubtype);
  self.Property(u"FileFilter", &TStoreProperty::FileFilter);
  self.Property(u"Encrypted", &TStoreProperty::Encrypted);
}

TStoreProperty::TStoreProperty(StringView name, TPropertyTypeCode type, const Variant& defaultValue)
    : Name(name), PropertyType(type), FValue(Fit(defaultValue, type).value_or(Variant().ConvertTo(VarTypeOf(type)))) {}

Variant TStoreProperty::GetValue() const {
  const std::lock_guard lock(FLock);
  return FValue;
}

void TStoreProperty::SetValue(const Variant& value) {
  std::optional<Variant> fitted = Fit(value.Target(), PropertyType);
  // The message leaves the value out, since it may be a secret.
  if (!fitted) throw EConvertError(u"The property " + Name + u" needs a value of type " + EnumName(PropertyType));
  const std::lock_guard lock(FLock);
  FValue = std::move(*fitted);
}

String TStoreProperty::GetAsString() const {
  const Variant value = GetValue();
  return PropertyType == TPropertyTypeCode::DateTime ? DateTimeToStr(value.AsDateTime()) : value.AsString();
}

void TPropertyStore::DescribeMembers(TDispatchBuilder<TPropertyStore>& self) {
  const auto item = [](TPropertyStore& store, const Variant& key) {
    return key.IsText() ? store.Find(key.Text()) : &store.Item(key.AsInteger());
  };
  const auto getValue = [](TPropertyStore& store, StringView name) { return store.Get(name).GetValue(); };
  const auto setValue = [](TPropertyStore& store, StringView name, const Variant& value) {
    store.Get(name).SetValue(value);
  };

  self.Property(u"Count", &TPropertyStore::Count);
  self.IndexedProperty(u"Item", item);
  self.Method(u"IndexOf", &TPropertyStore::IndexOf);
  self.IndexedProperty(u"Value", getValue, setValue).Default();
}

IProperty& TPropertyStore::AddProperty(StringView name, TPropertyTypeCode type, const Variant& defaultValue) {
  FProperties.push_back(New<TStoreProperty>(name, type, defaultValue));
  FPositions.try_emplace(String(name), Count() - 1);
  return *FProperties.back();
}

void TPropertyStore::Clear() {
  FProperties.clear();
  FPositions.clear();
}

IProperty& TPropertyStore::Item(int index) const { return *FProperties[CheckedIndex(index, FProperties.size())]; }

int TPropertyStore::IndexOf(StringView name) const {
  const int* position = FindValue(FPositions, name);
  return position ? *position : -1;
}

IProperty* TPropertyStore::Find(StringView name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &Item(index);
}

IProperty& TPropertyStore::Get(StringView name) const {
  IProperty* property = Find(name);
  if (!property) throw EArgumentException(u"Property " + name + u" does not exist");
  return *property;
}

std::optional<int> TPropertyStore::FindRunTimeMember(StringView name) {
  const int index = IndexOf(name);
  return index < 0 ? std::nullopt : std::optional(index);
}

THResult TPropertyStore::GetRunTimeMember(int index, Variant& result) {
  result = Item(index).GetValue();
  return S_OK;
}

THResult TPropertyStore::PutRunTimeMember(int index, const Variant& value) {
  Item(index).SetValue(value);
  return S_OK;
}

}  // namespace Norvik::Core
