#include "Core/Project/PersistedValues.h"

#include <algorithm>

namespace Norvik::Core {

const TPersistedValues::TSection* TPersistedValues::Find(StringView key) const {
  const size_t* place = FindValue(FPlaces, key);
  return place ? &FSections[*place] : nullptr;
}

void TPersistedValues::Set(StringView key, StringView name, StringView value) {
  const auto [place, isNewSection] = FPlaces.try_emplace(String(key), FSections.size());
  if (isNewSection) FSections.push_back({String(key)});
  TSection& section = FSections[place->second];
  const auto [at, isNew] = section.Places.try_emplace(String(name), section.Values.size());
  if (isNew) section.Values.push_back({String(name)});
  section.Values[at->second].Value = value;
}

String TPersistedValues::Get(StringView key, StringView name) const {
  const TSection* section = Find(key);
  const size_t* at = section ? FindValue(section->Places, name) : nullptr;
  return at ? section->Values[*at].Value : String();
}

TStringList TPersistedValues::Names(StringView key) const {
  TStringList names;
  if (const TSection* section = Find(key)) {
    for (const Xml::TNameValue& value : section->Values) names.Add(value.Name);
  }
  return names;
}

bool TPersistedValues::Contains(StringView key) const { return Find(key) != nullptr; }

void TPersistedValues::Remove(StringView key) {
  if (!Find(key)) return;
  std::erase_if(FSections, [&](const TSection& section) { return SameText(section.Name, key); });
  FPlaces.clear();
  for (size_t place = 0; place < FSections.size(); ++place) FPlaces.emplace(FSections[place].Name, place);
}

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
