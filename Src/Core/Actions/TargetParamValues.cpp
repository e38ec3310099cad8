#include "Core/Actions/TargetParamValues.h"

#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {

void TTargetParamValue::Describe(TClassBuilder<TTargetParamValue>& self) {
  self.StoredAs(u"target.argvalue");
  CZ_PROPERTIES(self, VariableName, Value, OutVariableName);
}

void TTargetParamValueList::Describe(TClassBuilder<TTargetParamValueList>& self) { self.StoredAs(u"target.argvalues"); }

const Ref<ITargetParamValue>& TTargetParamValueList::GetParameterValueItem(int index) const {
  return FItems[CheckedIndex(index, FItems.size())];
}

int TTargetParamValueList::IndexOfName(StringView name) const {
  const auto found = std::ranges::find(FItems, name, &TTargetParamValue::VariableName);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

ITargetParamValue& TTargetParamValueList::AddParamValue(StringView name, StringView value) {
  ITargetParamValue& entry = *FItems.emplace_back(New<TTargetParamValue>());
  entry.VariableName = name;
  entry.Value = value;
  return entry;
}

void TTargetParamValueList::Remove(const ITargetParamValue* value) {
  const auto found = std::ranges::find(FItems, value, &Ref<ITargetParamValue>::Get);
  if (found != FItems.end()) FItems.erase(found);
}

void TTargetParamValueList::Apply(const TTargetParamValueList& source) {
  Clear();
  FItems = source.FItems;
}

void TTargetParamValueList::GetChildren(const TSerializeChildProc& visit) {
  for (const auto& item : FItems) visit(*item);
}

void TTargetParamValueList::AddChildObject(const Ref<ISerializable>& child) {
  if (Ref<ITargetParamValue> value = child.As<ITargetParamValue>()) Add(std::move(value));
}

void RegisterTargetParamValueTypes() {
  TSerializationRegistry::RegisterClasses<TTargetParamValue, TTargetParamValueList>();
}

}  // namespace Norvik::Core
