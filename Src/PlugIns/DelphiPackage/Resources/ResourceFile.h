#pragma once

// The reader of compiled 32-bit resource files (".res", ".rsb"): a project's main icon and its manifest.

#include <optional>

#include "Platform/Rtl/Exception.h"

namespace Norvik::DelphiPackage {

CZ_EXCEPTION(EResourceError, Exception);

/// The resources of one file. A file that is not such a file, or is cut short, raises `EResourceError`.
class TResourceFile {
 public:
  explicit TResourceFile(TBytes bytes);
  static TResourceFile Load(StringView path);

  /// The icon group of this name, or else a single icon of this name, as the contents of an ".ico" file.
  std::optional<TBytes> FindIcon(StringView name) const;
  /// The manifest: type 24, name 1.
  std::optional<TBytes> FindManifest() const;

 private:
  struct TEntry {
    /// An id is kept as "#" and the number, as resource scripts write it.
    String Type, Name;
    TBytesView Data;
  };
  const TEntry* Find(StringView type, StringView name) const;

  TBytes FBytes;
  std::vector<TEntry> FEntries;
};

/// Whether `bytes` begin as an ".ico" file does and hold the images that it lists.
bool IsIconFile(TBytesView bytes);

}  // namespace Norvik::DelphiPackage
