#pragma once

#include <algorithm>

#include "Platform/Rtl/String.h"

namespace Norvik::Http {

/// Headers, parameters or URL segments, in order. Names ignore case, and an empty value is as good as none.
class TNameValueList {
 public:
  struct TEntry {
    String Name;
    String Value;
  };

  auto begin() const { return FEntries.begin(); }
  auto end() const { return FEntries.end(); }
  bool IsEmpty() const { return FEntries.empty(); }

  String GetValue(StringView name) const {
    const size_t position = PositionOf(name);
    return position < FEntries.size() ? FEntries[position].Value : String();
  }

  /// Replaces the first entry of that name, or appends one. An empty value removes the entry.
  void SetValue(StringView name, StringView value) {
    const size_t position = PositionOf(name);
    if (position == FEntries.size()) Add(name, {});
    FEntries[position].Value = value;
    if (value.empty()) FEntries.erase(begin() + position);
  }

  /// Appends, also beside an entry of the same name.
  void Add(StringView name, StringView value) { FEntries.push_back({String(name), String(value)}); }

 private:
  size_t PositionOf(StringView name) const {
    return std::ranges::find_if(FEntries, [&](const TEntry& entry) { return SameText(entry.Name, name); }) - begin();
  }

  std::vector<TEntry> FEntries;
};

}  // namespace Norvik::Http
