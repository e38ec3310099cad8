#include "Core/Project/PersistedValues.h"

#include <algorithm>

namespace Norvik::Core {
namespace {

auto IsNamed(StringView name) {
  return [name](const auto& item) { return SameText(item.Name, name); };
}

auto* FindNamed(auto& items, StringView name) {
  const auto found = std::ranges::find_if(items, IsNamed(name));
  return found == items.end() ? nullptr : &*found;
}

auto& FindOrAdd(auto& items, StringView name) {
  if (auto* found = FindNamed(items, name)) return *found;
  items.push_back({String(name)});
  return items.back();
}

}  // namespace

void TPersistedValues::Set(StringView key, StringView name, StringView value) {
  FindOrAdd(FindOrAdd(FSections, key).Values, name).Value = value;
}

String TPersistedValues::Get(StringView key, StringView name) const {
  const TSection* section = FindNamed(FSections, key);
  const Xml::TNameValue* value = section ? FindNamed(section->Values, name) : nullptr;
  return value ? value->Value : String();
}

TStringList TPersistedValues::Names(StringView key) const {
  TStringList names;
  if (const TSection* section = FindNamed(FSections, key)) {
    for (const Xml::TNameValue& value : section->Values) names.Add(value.Name);
  }
  return names;
}

bool TPersistedValues::Contains(StringView key) const { return FindNamed(FSections, key) != nullptr; }

void TPersistedValues::Remove(StringView key) { std::erase_if(FSections, IsNamed(key)); }

void TPersistedValues::ReadFrom(const Xml::TNode& parent) {
  for (const Xml::TNode& section : parent.Elements(FElement)) {
    const String key = section.Attribute(FKeyAttribute);
    for (const Xml::TNode& value : section.Elements()) Set(key, value.Name(), AdjustLineBreaks(value.Text()));
  }
}

void TPersistedValues::WriteTo(const Xml::TNode& parent) const {
  for (const TSection& section : FSections) {
    const Xml::TNode element = parent.AppendElement(FElement);
    element.SetAttribute(FKeyAttribute, section.Name);
    for (const auto& [name, value] : section.Values) element.AppendElement(name, value);
  }
}

}  // namespace Norvik::Core
