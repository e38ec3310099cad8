#pragma once

// What the caller of a target hands to its parameters.

#include "Core/Serialization/SerializableObject.h"
#include "Platform/Files/TracedText.h"

namespace Norvik::Core {

class TTargetParamValue final : public TSerializableObject {
  CZ_CLASS(TTargetParamValue, TSerializableObject)
 public:
  /// The name of the parameter.
  String VariableName;
  /// Expanded in the caller's variables.
  String Value;
  /// Where a caller expanded `Value` already, as an included project's caller does, the record of that expansion,
  /// which the parameter's value keeps (Platform/Files/TracedText.h).
  Os::TTrace Trace;
  /// Unless empty, the caller's variable that receives the parameter's final value.
  String OutVariableName;
};
using ITargetParamValue = TTargetParamValue;

/// An ordered list. It shares its entries and never copies them.
class TTargetParamValueList final : public TSerializableObject {
  CZ_CLASS(TTargetParamValueList, TSerializableObject)
 public:
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const Ref<ITargetParamValue>& GetParameterValueItem(int index) const;
  /// With its case; -1 when there is none.
  int IndexOfName(StringView name) const;
  std::vector<Ref<ITargetParamValue>> ToList() const { return FItems; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  ITargetParamValue& AddParamValue(StringView name, StringView value);
  void Add(Ref<ITargetParamValue> value) { FItems.push_back(std::move(value)); }
  void Remove(const ITargetParamValue* value);
  void Clear() { FItems.clear(); }
  /// Clears the list and then takes the entries of `source`.
  void Apply(const TTargetParamValueList& source);

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 private:
  std::vector<Ref<ITargetParamValue>> FItems;
};
using ITargetParamValueList = TTargetParamValueList;

void RegisterTargetParamValueTypes();

}  // namespace Norvik::Core
