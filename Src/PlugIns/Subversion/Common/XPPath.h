#pragma once

// Paths relative to a base folder, and back. "/" and "\" both separate, and what it answers uses "/". A path that
// starts with the meta-character, such as "%Work%/src", refers to a variable and is never made relative.

#include "Platform/Rtl/Exception.h"

namespace Norvik::SubversionPackage {

CZ_EXCEPTION(EXPPath, Exception);

class TXPPath {
 public:
  /// Turns the meta-character on.
  void SetMetaCharacter(char16_t meta) { FMeta = meta; }
  char16_t GetMetaCharacter() const { return FMeta.value_or(u'\0'); }
  /// Raises `EXPPath` for a folder that is not rooted, or that climbs above its root. Empty is the root.
  void SetBasePath(StringView folder);
  /// With a final "/".
  String GetBasePath() const;
  /// Nothing unless the path is rooted or starts with the meta-character; one of another root stays whole.
  std::optional<String> RelativePath(StringView path) const;
  /// Nothing when the path climbs above its root.
  std::optional<String> AbsolutePath(StringView path) const;

 private:
  using TParts = std::vector<String>;

  bool StartsWithMeta(StringView path) const { return FMeta && path.starts_with(*FMeta); }

  TParts FBase{String()};
  std::optional<char16_t> FMeta;
};
using IXPPath = TXPPath;

inline TXPPath CreateXPPath() { return {}; }

}  // namespace Norvik::SubversionPackage
