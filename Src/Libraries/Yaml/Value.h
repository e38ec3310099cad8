#pragma once

#include <optional>

#include "Libraries/Yaml/TagInfo.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Yaml {

enum class TYAMLValueType {
  vtNull,
  vtBoolean,
  vtInteger,
  vtFloat,
  vtString,
  vtSequence,
  vtMapping,
  vtSet,
  vtTimestamp,
  vtAlias
};

class TYAMLCollection;
class TYAMLMapping;
class TYAMLSequence;
class TYAMLSet;

/// A date-time that is meant as UTC. A plain `TDateTime` is local time.
struct TUtcDateTime {
  TDateTime Value;
};

/// The kind and the text of a scalar. Every typed setter and append takes one, so each accepts all of these types.
struct TYAMLScalar {
  TYAMLScalar() = default;
  TYAMLScalar(TYAMLValueType type, String rawValue) : Type(type), RawValue(std::move(rawValue)) {}
  TYAMLScalar(bool value);
  TYAMLScalar(int32_t value) : TYAMLScalar(int64_t{value}) {}
  TYAMLScalar(uint32_t value) : TYAMLScalar(int64_t{value}) {}
  TYAMLScalar(int64_t value);
  TYAMLScalar(uint64_t value);
  TYAMLScalar(double value);
  TYAMLScalar(TCurrency value);
  TYAMLScalar(TDateTime local);
  TYAMLScalar(TUtcDateTime utc);
  TYAMLScalar(String text) : TYAMLScalar(TYAMLValueType::vtString, std::move(text)) {}
  TYAMLScalar(StringView text) : TYAMLScalar(String(text)) {}
  TYAMLScalar(const char16_t* text) : TYAMLScalar(String(text)) {}
  /// Any other pointer would silently become a Boolean.
  TYAMLScalar(const void*) = delete;

  TYAMLValueType Type{TYAMLValueType::vtNull};
  String RawValue;
};

/// A node of a document. A scalar keeps its text as it was read, and the typed readers convert it on every call; one
/// that does not fit the kind raises. One node can stand in several collections. Nothing here takes a lock.
class TYAMLValue : public TWeakReferencedObject {
 public:
  /// A core tag such as "!!int" decides the kind, and raises when the text does not fit it.
  explicit TYAMLValue(TYAMLValue* parent = nullptr, TYAMLScalar scalar = {}, TYAMLTag tag = {});
  static Ref<TYAMLValue> CreateNull() { return New<TYAMLValue>(); }

  String Comment;
  /// The name of the anchor that the value had when it was read. A writer gives a value that stands in several places
  /// an anchor, of this name where it can, and writes an alias in its other places.
  String Anchor;

  TYAMLValueType GetValueType() const { return FValueType; }
  const String& GetRawValue() const { return FRawValue; }
  /// The collection for which the value was made; null for a root, and once that collection is gone.
  Ref<TYAMLValue> GetParent() const { return FParent.Data(); }
  Ref<TYAMLValue> FindRoot();

  StringView GetTag() const { return FTag.Text(); }
  const TYAMLTagInfo* GetTagInfo() const { return FTag.Info(); }
  /// Does not change the kind.
  void SetTag(TYAMLTag tag) { FTag = std::move(tag); }
  void ClearTag() { FTag = {}; }
  bool IsTaggedAs(StringView name) const;

  bool IsNull() const { return FValueType == TYAMLValueType::vtNull; }
  bool IsBoolean() const { return FValueType == TYAMLValueType::vtBoolean; }
  bool IsInteger() const { return FValueType == TYAMLValueType::vtInteger; }
  bool IsFloat() const { return FValueType == TYAMLValueType::vtFloat; }
  bool IsString() const { return FValueType == TYAMLValueType::vtString; }
  bool IsSequence() const { return FValueType == TYAMLValueType::vtSequence; }
  bool IsMapping() const { return FValueType == TYAMLValueType::vtMapping; }
  bool IsSet() const { return FValueType == TYAMLValueType::vtSet; }
  bool IsTimeStamp() const { return FValueType == TYAMLValueType::vtTimestamp; }
  bool IsAlias() const { return FValueType == TYAMLValueType::vtAlias; }
  bool IsNumeric() const { return IsInteger() || IsFloat(); }
  bool IsCollection() const { return IsSequence() || IsMapping() || IsSet(); }
  bool IsScalar() const { return !IsCollection() && !IsAlias(); }

  bool AsBoolean() const;
  /// Hexadecimal has 32 bits. An unsigned number above the signed maximum gives its bit pattern.
  int64_t AsInteger() const;
  /// Refuses an integer.
  double AsFloat() const;
  TCurrency AsCurrency() const;
  /// The raw text, whatever the kind.
  const String& AsString() const { return FRawValue; }
  TDateTime AsLocalDateTime() const;
  TDateTime AsUTCDateTime() const;
  /// Refuses a set.
  TYAMLSequence& AsSequence();
  TYAMLMapping& AsMapping();
  TYAMLSet& AsSet();
  TYAMLCollection& AsCollection();
  /// For diagnostics.
  String ToString() const;

  virtual int GetCount() const { return 0; }
  /// An item of a sequence or set, and the value of a mapping's key. What is missing is a null value that is not
  /// stored.
  virtual Ref<TYAMLValue> GetNodes(int index);
  virtual Ref<TYAMLValue> GetValue(StringView key);
  virtual bool TryGetValue(StringView key, Ref<TYAMLValue>& value);

 protected:
  /// For a collection, whose kind no tag changes.
  TYAMLValue(TYAMLValue* parent, TYAMLValueType type, TYAMLTag tag)
      : FValueType(type), FTag(std::move(tag)), FParent(parent) {}

 private:
  void ApplyTagConversion();
  void Require(TYAMLValueType type, StringView message) const;

  TYAMLValueType FValueType;
  String FRawValue;
  TYAMLTag FTag;
  TWeakReference<TYAMLValue> FParent;
};
using IYAMLValue = TYAMLValue;

}  // namespace Norvik::Yaml
