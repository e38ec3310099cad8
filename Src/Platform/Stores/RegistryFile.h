#pragma once

// The keys of one registry root, and the text that holds them (Docs/Stores.md).

#include "Platform/Rtl/TextMap.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::Os {

class TRegistryFile {
 public:
  struct TKey {
    TSortedTextMap<TRegistryValue> Values;
    /// Comments, and lines that cannot be read. They are written back, so a slip of the hand loses nothing.
    std::vector<String> OtherLines;
  };

  explicit TRegistryFile(StringView text = {});
  String ToText() const;

  const TKey* FindKey(StringView path) const;
  /// Makes the key and those above it, as far as they are missing.
  TKey& ForceKey(StringView path);
  std::vector<String> SubKeyNames(StringView path) const;
  /// With all below it. The root stays.
  bool DeleteKey(StringView path);

 private:
  /// By their whole paths; the root's is empty.
  TSortedTextMap<TKey> FKeys{{u"", {}}};
};

}  // namespace Norvik::Os
