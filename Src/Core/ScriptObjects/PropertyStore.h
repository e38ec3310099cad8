#pragma once

// The properties of a custom action or property set, which are known only at run time.

#include <mutex>

#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {

/// The ordinals are the type codes that scripts and packages use.
CZ_ENUM(TPropertyTypeCode, String, Strings, Integer, Boolean, DateTime, Double);

/// A named value that always has its declared type; a string list is held as its text. Any thread may read and write
/// the value. The other members are set when the store is built.
class TStoreProperty final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TStoreProperty)
 public:
  /// A default that is empty or does not fit gives 0, false or empty text.
  TStoreProperty(StringView name, TPropertyTypeCode type, const Variant& defaultValue);

  const String Name;
  const TPropertyTypeCode PropertyType;

  bool IsHidden{false};
  /// For editors only; scripts can still write the value.
  bool IsReadOnly{false};
  bool Encrypted{false};
  String Category;
  String Description;
  String Alias;
  /// The ordinal of the editor that a text asks for.
  int StringSubtype{0};
  String FileFilter;

  Variant GetValue() const;
  /// Raises `EConvertError`, and keeps the old value, when the new one does not fit.
  void SetValue(const Variant& value);

  /// In the fixed locale, with "True" and "False".
  String GetAsString() const;
  void SetAsString(StringView text) { SetValue(text); }

 private:
  mutable std::mutex FLock;
  Variant FValue;
};
using IProperty = TStoreProperty;

/// Properties in a fixed order, whose names ignore case. It is built by one thread, and can then be shared.
/// Scripts see `Count`, `Item`, `IndexOf` and `Value`, and under any other name the value of that property.
class TPropertyStore final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TPropertyStore)
 public:
  IProperty& AddProperty(StringView name, TPropertyTypeCode type, const Variant& defaultValue);
  void Clear();

  int Count() const { return static_cast<int>(FProperties.size()); }
  /// Raises for a bad index.
  IProperty& Item(int index) const;
  auto begin() const { return FProperties.begin(); }
  auto end() const { return FProperties.end(); }

  /// The first of that name. When there is none these give -1, give null, and raise.
  int IndexOf(StringView name) const;
  IProperty* Find(StringView name) const;
  IProperty& Get(StringView name) const;

 private:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;
  THResult PutRunTimeMember(int index, const Variant& value) override;

  std::vector<Ref<IProperty>> FProperties;
  TTextMap<int> FPositions;
};
using IPropertyStore = TPropertyStore;

}  // namespace Norvik::Core
