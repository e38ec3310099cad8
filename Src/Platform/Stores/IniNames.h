#pragma once

// Where each name of an ini file's sections or keys first stands, so that finding one costs the same in a file of many
// thousand as in a small one.

#include <optional>
#include <unordered_map>
#include <utility>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// The first place of each name in a list, with or without regard to case.
class TIniNameIndex {
 public:
  enum class TCase { Ignore, Exact };

  explicit TIniNameIndex(TCase nameCase) : FCase(nameCase), FPlaces(0, THash{nameCase}, TEqual{nameCase}) {}

  TCase Case() const { return FCase; }
  /// A name that stands already keeps its place. Answers the name's place, and whether it is new.
  std::pair<size_t, bool> Add(StringView name, size_t place) {
    const auto [found, isNew] = FPlaces.try_emplace(String(name), place);
    return {found->second, isNew};
  }
  std::optional<size_t> Find(StringView name) const;

 private:
  struct THash {
    using is_transparent = void;
    TCase Case;
    size_t operator()(StringView name) const;
  };
  struct TEqual {
    using is_transparent = void;
    TCase Case;
    bool operator()(StringView left, StringView right) const;
  };

  TCase FCase;
  std::unordered_map<String, size_t, THash, TEqual> FPlaces;
};

}  // namespace Norvik::Os
