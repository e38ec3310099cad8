#pragma once

#include <unordered_map>

#include "Libraries/Yaml/Value.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Yaml {

/// A value that holds others.
class TYAMLCollection : public TYAMLValue {
 public:
  /// The comment lines that stand before the collection.
  std::vector<String> Comments;

  /// The items, or the values in the order of their keys. None is null.
  const std::vector<Ref<TYAMLValue>>& Children() const { return FChildren; }
  int GetCount() const override { return static_cast<int>(FChildren.size()); }
  virtual void Clear();

  /// See `TYAMLPathProcessor`.
  Ref<TYAMLSequence> Query(StringView path);
  bool QuerySingle(StringView path, Ref<TYAMLValue>& match);

 protected:
  TYAMLCollection(TYAMLValue* parent, TYAMLValueType type, TYAMLTag tag) : TYAMLValue(parent, type, std::move(tag)) {}

  /// Returns `index`, or raises when there is no such child.
  size_t CheckedChild(int index) const;
  /// `value`, or a null value in place of none.
  Ref<TYAMLValue> OrNull(Ref<TYAMLValue> value) { return value ? value : New<TYAMLValue>(this); }

  std::vector<Ref<TYAMLValue>> FChildren;
};
using IYAMLCollection = TYAMLCollection;

/// Reads a value as one of the types that `TYAMLScalar` is made from. A narrower integer gets the low bits.
template <class T>
T ValueAs(const TYAMLValue& value) {
  if constexpr (std::same_as<T, bool>) {
    return value.AsBoolean();
  } else if constexpr (std::integral<T>) {
    return static_cast<T>(value.AsInteger());
  } else if constexpr (std::same_as<T, double>) {
    return value.AsFloat();
  } else if constexpr (std::same_as<T, TCurrency>) {
    return value.AsCurrency();
  } else if constexpr (std::same_as<T, TDateTime>) {
    return value.AsLocalDateTime();
  } else if constexpr (std::same_as<T, TUtcDateTime>) {
    return {value.AsUTCDateTime()};
  } else {
    return value.AsString();
  }
}

class TYAMLSequence : public TYAMLCollection {
 public:
  explicit TYAMLSequence(TYAMLValue* parent = nullptr, TYAMLTag tag = {})
      : TYAMLCollection(parent, TYAMLValueType::vtSequence, std::move(tag)) {}

  Ref<TYAMLValue> GetItem(int index);
  Ref<TYAMLValue> GetNodes(int index) override { return GetItem(index); }
  Ref<TYAMLValue> GetValue(StringView key) override;

  /// Unlike `GetItem`, the typed getters and the setters raise for an index that the sequence does not have.
  template <class T>
  T Get(int index) const {
    return ValueAs<T>(*FChildren[CheckedChild(index)]);
  }
  TYAMLSequence& GetArray(int index) { return FChildren[CheckedChild(index)]->AsSequence(); }
  TYAMLMapping& GetObj(int index) { return FChildren[CheckedChild(index)]->AsMapping(); }
  void Set(int index, TYAMLScalar scalar) { SetItem(index, New<TYAMLValue>(this, std::move(scalar))); }
  /// Puts the value itself there; its parent stays what it was.
  virtual void SetItem(int index, Ref<TYAMLValue> value);

  /// Appends the value itself; its parent stays what it was.
  virtual void AddItem(Ref<TYAMLValue> value);
  Ref<TYAMLValue> AddValue(TYAMLScalar scalar, TYAMLTag tag = {});
  Ref<TYAMLMapping> AddMapping(TYAMLTag tag = {});
  Ref<TYAMLSequence> AddSequence(TYAMLTag tag = {});
  Ref<TYAMLSet> AddSet(TYAMLTag tag = {});

 protected:
  TYAMLSequence(TYAMLValue* parent, TYAMLValueType type, TYAMLTag tag)
      : TYAMLCollection(parent, type, std::move(tag)) {}
};
using IYAMLSequence = TYAMLSequence;

/// A sequence that silently drops an added item whose text, ignoring case, it already holds.
class TYAMLSet final : public TYAMLSequence {
 public:
  explicit TYAMLSet(TYAMLValue* parent = nullptr, TYAMLTag tag = {})
      : TYAMLSequence(parent, TYAMLValueType::vtSet, std::move(tag)) {}

  void SetItem(int index, Ref<TYAMLValue> value) override;
  void AddItem(Ref<TYAMLValue> value) override;
  void Clear() override;

 private:
  /// How many items have each text; a setter can make it more than one.
  TTextMap<int> FTexts;
};
using IYAMLSet = TYAMLSet;

/// Keys are compared exactly, and keep the order in which they were first added.
class TYAMLMapping final : public TYAMLCollection {
 public:
  explicit TYAMLMapping(TYAMLValue* parent = nullptr, TYAMLTag tag = {})
      : TYAMLCollection(parent, TYAMLValueType::vtMapping, std::move(tag)) {}

  const String& GetKey(int index) const { return *FKeys[CheckedChild(index)]; }
  /// Null when there is no such key.
  TYAMLValue* Find(StringView key) const;
  bool ContainsKey(StringView key) const { return Find(key) != nullptr; }
  Ref<TYAMLValue> GetValue(StringView key) override { return OrNull(Ref(Find(key))); }
  bool TryGetValue(StringView key, Ref<TYAMLValue>& value) override;
  Ref<TYAMLValue> GetNodes(int index) override;

  /// The typed getters add a missing key, with 0, false, an empty text or collection, or the first day of the year 100.
  template <class T>
  T GetObject(StringView key) {
    if (!ContainsKey(key)) SetObject(key, MissingValue<T>());
    return ValueAs<T>(*Find(key));
  }
  TYAMLSequence& GetArray(StringView key);
  TYAMLMapping& GetObj(StringView key);
  /// A date-time is tagged "!!timestamp".
  void SetObject(StringView key, TYAMLScalar scalar);
  /// Stores the value itself; its parent stays what it was.
  void SetItem(StringView key, Ref<TYAMLValue> value);

  /// Unlike `SetObject`, this stores an empty text as null.
  Ref<TYAMLValue> AddOrSetValue(StringView key, TYAMLScalar scalar, TYAMLTag tag = {});
  Ref<TYAMLMapping> AddOrSetMapping(StringView key, TYAMLTag tag = {});
  Ref<TYAMLSequence> AddOrSetSequence(StringView key, TYAMLTag tag = {});
  Ref<TYAMLSet> AddOrSetSet(StringView key, TYAMLTag tag = {});

  /// Takes the keys of `other` that this mapping lacks. Scalars are copied and collections shared.
  void MergeMapping(const TYAMLMapping& other);
  /// Clears the mapping's own comment too.
  void Clear() override;

 private:
  struct TKeyHash : std::hash<StringView> {
    using is_transparent = void;
  };

  template <class T>
  static T MissingValue() {
    if constexpr (std::same_as<T, TDateTime> || std::same_as<T, TUtcDateTime>) return T{EncodeDateTime({100, 1, 1})};
    return T{};
  }

  std::unordered_map<String, size_t, TKeyHash, std::equal_to<>> FPositions;
  std::vector<const String*> FKeys;  // those of FPositions, beside FChildren
};
using IYAMLMapping = TYAMLMapping;

}  // namespace Norvik::Yaml
