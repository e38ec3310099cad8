#pragma once

// Enumerations that know the names of their values, and sets of them.

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// Declares, at namespace scope, an `enum class` whose values count from 0, together with its table of names.
#define CZ_ENUM(Name, ...)                                          \
  enum class Name : uint8_t { __VA_ARGS__ };                        \
  [[maybe_unused]] inline ::Norvik::TEnumInfo& DescribeEnum(Name) { \
    static ::Norvik::TEnumInfo info(u"" #Name, u"" #__VA_ARGS__);   \
    return info;                                                    \
  }                                                                 \
  static_assert(!::Norvik::TEnumInfo::AssignsValues(u"" #__VA_ARGS__), "the values of a CZ_ENUM count from 0")

/// The names of one enumeration. Look-up ignores case.
class TEnumInfo {
 public:
  TEnumInfo(StringView typeName, StringView commaSeparatedNames);
  static constexpr bool AssignsValues(StringView declaration) { return declaration.find(u'=') != StringView::npos; }

  StringView TypeName() const { return FTypeName; }
  /// By ordinal.
  std::span<const StringView> Names() const { return FNames; }
  /// Empty for an ordinal that is no value.
  StringView NameOf(int64_t ordinal) const;
  /// Knows the old names too.
  std::optional<int> Find(StringView name) const;

  /// Lets a name that older files hold stand for the value now called `newName`.
  void AddOldName(StringView oldName, StringView newName);
  /// The present name for an old one; any other name is returned as it is.
  String CurrentName(StringView name) const;

  /// "[a,b]" for the values whose bits are set.
  String SetToText(uint64_t members) const;
  /// The reverse; brackets are optional. An unknown name raises `EConvertError`.
  uint64_t TextToSet(StringView text) const;

 private:
  StringView FTypeName;
  std::vector<StringView> FNames;
  mutable std::mutex FOldNamesLock;
  std::vector<std::pair<String, String>> FOldNames;
};

template <class E>
concept NamedEnum = requires(E value) {
  DescribeEnum(value);
};

template <NamedEnum E>
TEnumInfo& EnumInfo() {
  return DescribeEnum(E{});
}

template <NamedEnum E>
StringView EnumName(E value) {
  return EnumInfo<E>().NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> FindEnum(StringView name) {
  const std::optional<int> ordinal = EnumInfo<E>().Find(name);
  return ordinal ? std::optional(static_cast<E>(*ordinal)) : std::nullopt;
}

/// A set of the values of an enumeration that has at most 64.
template <class E>
class TSet {
 public:
  using TElement = E;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (const E member : members) Include(member);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet result;
    result.FBits = bits;
    return result;
  }

  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr bool Contains(E member) const { return FBits & Bit(member); }
  constexpr void Include(E member) { FBits |= Bit(member); }
  constexpr void Exclude(E member) { FBits &= ~Bit(member); }
  constexpr void Set(E member, bool included) { included ? Include(member) : Exclude(member); }

  constexpr TSet operator|(TSet other) const { return FromBits(FBits | other.FBits); }
  constexpr TSet operator&(TSet other) const { return FromBits(FBits & other.FBits); }
  constexpr TSet operator-(TSet other) const { return FromBits(FBits & ~other.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E member) { return uint64_t{1} << static_cast<int>(member); }

  uint64_t FBits{0};
};

}  // namespace Norvik
