#pragma once

// Containers whose keys are names: they ignore letter case, and can be searched with a view.

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Rtl/String.h"

namespace Norvik {

struct TTextHash {
  using is_transparent = void;
  size_t operator()(StringView text) const { return HashText(text); }
};

struct TTextEqual {
  using is_transparent = void;
  bool operator()(StringView left, StringView right) const { return SameText(left, right); }
};

struct TTextLess {
  using is_transparent = void;
  bool operator()(StringView left, StringView right) const { return CompareText(left, right) < 0; }
};

template <class Value>
using TTextMap = std::unordered_map<String, Value, TTextHash, TTextEqual>;
template <class Value>
using TSortedTextMap = std::map<String, Value, TTextLess>;
using TTextSet = std::unordered_set<String, TTextHash, TTextEqual>;

/// The value under `key` in any map, or null.
template <class Map, class Key>
auto* FindValue(Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace Norvik
