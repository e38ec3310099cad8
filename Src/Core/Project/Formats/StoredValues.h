#pragma once

// What the text format and the XML format share: which values of an object a file holds, and how they get back in.

#include <array>
#include <cstring>
#include <unordered_map>

#include "Core/Serialization/SerializableObject.h"
#include "Platform/Crypto/CryptoUtils.h"

namespace Norvik::Core {

/// How deep objects may nest in a project file. It keeps every walk over a project that was read within the stack,
/// and lies below what the XML parser takes.
inline constexpr int MaxObjectDepth = 900;
/// Raises when `depth` objects are too many to be open at once. Writers ask too, so what they save can be loaded.
void CheckObjectDepth(int depth);

/// What the names in one file lead to. A file repeats a few names thousands of times, and finding each again in the
/// registry or in a class's table, without regard to case, would cost a good part of reading it. A reader keeps one
/// for one file: a name is remembered as it stands, and what it led to holds until the file is read.
class TStoredNames {
 public:
  /// By stored name, alias or class name; null when no class is registered under the name.
  const TClassInfo* FindClass(StringView typeName);
  /// Null when the class has no such property.
  const TPropertyInfo* FindProperty(const TClassInfo& type, StringView name);

 private:
  // Names are short, and these are cheaper for them than the standard hash and comparison.
  struct THash {
    using is_transparent = void;
    size_t operator()(StringView text) const {
      uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
      for (const char16_t c : text) hash = (hash ^ c) * 0x100000001B3;
      return hash;
    }
  };
  struct TEqual {
    using is_transparent = void;
    bool operator()(StringView left, StringView right) const {
      return left.size() == right.size() && std::memcmp(left.data(), right.data(), left.size() * sizeof(char16_t)) == 0;
    }
  };
  template <class Value>
  using TExactMap = std::unordered_map<String, Value, THash, TEqual>;

  TExactMap<const TClassInfo*> FClasses;
  /// Children mostly follow their siblings' class.
  const TExactMap<const TClassInfo*>::value_type* FLastClassName{nullptr};
  std::unordered_map<const TClassInfo*, TExactMap<const TPropertyInfo*>> FProperties;
  /// Those of the class asked about last, which is mostly the next one asked about too.
  const TClassInfo* FLastClass{nullptr};
  TExactMap<const TPropertyInfo*>* FLastProperties{nullptr};
  /// The last names found for that class, which its next object mostly names again in the same order: comparing a
  /// few costs less than hashing one.
  std::array<const TExactMap<const TPropertyInfo*>::value_type*, 4> FRecentProperties{};
  size_t FNextRecent{0};
};

/// Makes the object that a file holds under `typeName`, as a part of `root`. Null when there is no such class.
Ref<ISerializable> CreateStoredObject(StringView typeName, ISerializable* parent, ISerializable* root,
                                      TStoredNames& names);

struct TStoredValue {
  enum class TKind { Text, Script, Lines, Custom, Other };

  /// Lower-cased; that of a custom property begins with "as.".
  StringView Name;
  TKind Kind;
  /// Already enciphered, where the property asks for that.
  StringView Text;
};

/// Visits the properties to write in the order of their names, and then the custom ones.
void ForEachStoredValue(ISerializable& object, Crypto::TCryptoAlgorithm algorithm,
                        const std::function<void(const TStoredValue&)>& visit);

/// The name of a custom property without its "as."; nothing for any other name.
std::optional<StringView> CustomPropertyName(StringView storedName);

/// Where a value that a file holds under some name belongs in an object.
class TValueTarget {
 public:
  /// What becomes of a value that the project's algorithm cannot decipher.
  enum class TUndecipherable { TryBlowfishElseEmpty, KeepPresentValue };

  /// Nothing when the object has no such property. A name with "as." is first looked for among the custom ones.
  static std::optional<TValueTarget> Find(ISerializable& object, StringView storedName, TStoredNames& names);

  bool IsCustom() const { return FCustomObject != nullptr; }
  /// Whether the value is to be set only once the object's children are read (`TPropertyInfo::LandsInChild`).
  bool LandsInChild() const { return FProperty && FProperty->LandsInChild; }
  /// Deciphers the text if the property is kept so, and sets it. A value that a published property refuses is
  /// reported on the standard output, and leaves the property as it was.
  void Set(StringView text, Crypto::TCryptoAlgorithm algorithm, TUndecipherable undecipherable) const;
  /// The same for a published property, with the text taken as it is.
  void SetVerbatim(StringView text) const;

 private:
  TValueTarget(ISerializable& object, const TPropertyInfo& property) : FObject(&object), FProperty(&property) {}
  TValueTarget(ICustomPropertyObject& object, StringView name) : FCustomObject(&object), FCustomName(name) {}

  ISerializable* FObject{nullptr};
  const TPropertyInfo* FProperty{nullptr};
  ICustomPropertyObject* FCustomObject{nullptr};
  String FCustomName;
};

/// The values of one object that land in a child of it, kept while its block is read and set once its children are
/// there: a line written before the child's block would otherwise land in the child that the block replaces.
class TValuesAfterChildren {
 public:
  /// Keeps the value when its row lands in a child, and answers whether it did.
  bool Keep(const TValueTarget& target, StringView text) {
    if (!target.LandsInChild()) return false;
    FValues.emplace_back(target, String(text));
    return true;
  }
  /// Sets what was kept, in the order in which it came.
  void Set(Crypto::TCryptoAlgorithm algorithm, TValueTarget::TUndecipherable undecipherable) {
    for (const auto& [target, text] : FValues) target.Set(text, algorithm, undecipherable);
    FValues.clear();
  }

 private:
  std::vector<std::pair<TValueTarget, String>> FValues;
};

}  // namespace Norvik::Core
