#include "Libraries/Yaml/Collections.h"

#include "Libraries/Yaml/Path.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLValueType;

template <class Value, class... Arguments>
Ref<Value> Append(TYAMLSequence& sequence, Arguments&&... arguments) {
  Ref<Value> value = New<Value>(&sequence, std::forward<Arguments>(arguments)...);
  sequence.AddItem(value);
  return value;
}

template <class Value, class... Arguments>
Ref<Value> Store(TYAMLMapping& mapping, StringView key, Arguments&&... arguments) {
  Ref<Value> value = New<Value>(&mapping, std::forward<Arguments>(arguments)...);
  mapping.SetItem(key, value);
  return value;
}

}  // namespace

void TYAMLCollection::Clear() {
  FChildren.clear();
  Comments.clear();
}

Ref<TYAMLSequence> TYAMLCollection::Query(StringView path) { return TYAMLPathProcessor::Query(*this, path); }

bool TYAMLCollection::QuerySingle(StringView path, Ref<TYAMLValue>& match) {
  return TYAMLPathProcessor::QuerySingle(*this, path, match);
}

size_t TYAMLCollection::CheckedChild(int index) const {
  if (index < 0 || index >= GetCount()) throw EArgumentOutOfRangeException(u"Index > " + IntToStr(GetCount()));
  return index;
}

Ref<TYAMLValue> TYAMLSequence::GetItem(int index) {
  return OrNull(index >= 0 && index < GetCount() ? FChildren[index] : nullptr);
}

Ref<TYAMLValue> TYAMLSequence::GetValue(StringView) {
  throw Exception(u"Cannot access Values on sequence type. Use Nodes[index] instead.");
}

void TYAMLSequence::SetItem(int index, Ref<TYAMLValue> value) {
  FChildren[CheckedChild(index)] = OrNull(std::move(value));
}

void TYAMLSequence::AddItem(Ref<TYAMLValue> value) {
  if (!value) throw EArgumentNilException(u"cannot add nil to sequence");
  FChildren.push_back(std::move(value));
}

Ref<TYAMLValue> TYAMLSequence::AddValue(TYAMLScalar scalar, TYAMLTag tag) {
  return Append<TYAMLValue>(*this, std::move(scalar), tag);
}
Ref<TYAMLMapping> TYAMLSequence::AddMapping(TYAMLTag tag) { return Append<TYAMLMapping>(*this, tag); }
Ref<TYAMLSequence> TYAMLSequence::AddSequence(TYAMLTag tag) { return Append<TYAMLSequence>(*this, tag); }
Ref<TYAMLSet> TYAMLSequence::AddSet(TYAMLTag tag) { return Append<TYAMLSet>(*this, tag); }

void TYAMLSet::SetItem(int index, Ref<TYAMLValue> value) {
  --FTexts[FChildren[CheckedChild(index)]->AsString()];
  TYAMLSequence::SetItem(index, std::move(value));
  ++FTexts[FChildren[index]->AsString()];
}

void TYAMLSet::AddItem(Ref<TYAMLValue> value) {
  if (!value) return;
  int& count = FTexts[value->AsString()];
  if (count > 0) return;
  ++count;
  TYAMLSequence::AddItem(std::move(value));
}

void TYAMLSet::Clear() {
  TYAMLSequence::Clear();
  FTexts.clear();
}

TYAMLValue* TYAMLMapping::Find(StringView key) const {
  const size_t* position = FindValue(FPositions, key);
  return position ? FChildren[*position].Get() : nullptr;
}

bool TYAMLMapping::TryGetValue(StringView key, Ref<TYAMLValue>& value) {
  const Ref<TYAMLValue> found(Find(key));
  value = found ? found : CreateNull();
  return found != nullptr;
}

Ref<TYAMLValue> TYAMLMapping::GetNodes(int) {
  throw Exception(u"Cannot access Nodes on mapping type. Use Values[\"key\"] instead.");
}

TYAMLSequence& TYAMLMapping::GetArray(StringView key) {
  return ContainsKey(key) ? Find(key)->AsSequence() : *AddOrSetSequence(key);
}

TYAMLMapping& TYAMLMapping::GetObj(StringView key) {
  return ContainsKey(key) ? Find(key)->AsMapping() : *AddOrSetMapping(key);
}

void TYAMLMapping::SetObject(StringView key, TYAMLScalar scalar) {
  const TYAMLTag tag = scalar.Type == vtTimestamp ? u"!!timestamp" : u"";
  Store<TYAMLValue>(*this, key, std::move(scalar), tag);
}

void TYAMLMapping::SetItem(StringView key, Ref<TYAMLValue> value) {
  const auto [entry, isNew] = FPositions.try_emplace(String(key), FChildren.size());
  if (isNew) {
    FKeys.push_back(&entry->first);
    FChildren.emplace_back();
  }
  FChildren[entry->second] = OrNull(std::move(value));
}

Ref<TYAMLValue> TYAMLMapping::AddOrSetValue(StringView key, TYAMLScalar scalar, TYAMLTag tag) {
  if (scalar.Type == vtString && scalar.RawValue.empty()) scalar = {};
  return Store<TYAMLValue>(*this, key, std::move(scalar), tag);
}

Ref<TYAMLMapping> TYAMLMapping::AddOrSetMapping(StringView key, TYAMLTag tag) {
  return Store<TYAMLMapping>(*this, key, tag);
}
Ref<TYAMLSequence> TYAMLMapping::AddOrSetSequence(StringView key, TYAMLTag tag) {
  return Store<TYAMLSequence>(*this, key, tag);
}
Ref<TYAMLSet> TYAMLMapping::AddOrSetSet(StringView key, TYAMLTag tag) { return Store<TYAMLSet>(*this, key, tag); }

void TYAMLMapping::MergeMapping(const TYAMLMapping& other) {
  for (int i = 0; i < other.GetCount(); ++i) {
    const String& key = other.GetKey(i);
    if (ContainsKey(key)) continue;
    const Ref<TYAMLValue>& value = other.FChildren[i];
    const auto copyAs = [&](String text) {
      Store<TYAMLValue>(*this, key, TYAMLScalar(value->GetValueType(), std::move(text)), value->GetTag());
    };
    switch (value->GetValueType()) {
      case vtNull: SetItem(key, nullptr); break;
      case vtBoolean: copyAs(BoolToStr(value->AsBoolean())); break;
      case vtInteger:
      case vtFloat: copyAs(NumberText(*value)); break;
      case vtString: copyAs(value->AsString()); break;
      default: SetItem(key, value);
    }
  }
}

void TYAMLMapping::Clear() {
  TYAMLCollection::Clear();
  FKeys.clear();
  FPositions.clear();
  Comment.clear();
}

}  // namespace Norvik::Yaml
