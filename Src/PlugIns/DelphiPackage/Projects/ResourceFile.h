#pragma once

// A compiled 32-bit resource file (".res"), as the resource compilers write it beside a project: a row of entries,
// each a header that names its type and name, by number or by text, followed by its data. Only reading is offered, and
// only what the pages take from a project's resources: its main icon and its manifest.

#include <optional>
#include <vector>

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/String.h"

namespace Norvik::DelphiPackage {

CZ_EXCEPTION(EResourceFileError, Exception);

/// A resource's type or name: a number, or else a text.
struct TResourceId {
  std::optional<uint16_t> Ordinal;
  String Name;

  /// A number matches a number, and a text a text without regard to case.
  bool Is(uint16_t ordinal) const { return Ordinal == ordinal; }
  bool Is(StringView name) const;
};

struct TResource {
  TResourceId Type;
  TResourceId Name;
  uint16_t Language = 0;
  TBytes Data;
};

class TResourceFile {
 public:
  static constexpr uint16_t IconType = 3, IconGroupType = 14, ManifestType = 24;

  /// Raises `EResourceFileError` for a file that is no resource file or is cut short, and `EFOpenError` for one that
  /// cannot be read.
  static TResourceFile Load(StringView fileName);
  static TResourceFile Parse(TBytesView bytes);

  const std::vector<TResource>& Resources() const { return FResources; }
  /// The first of that type and name; null when there is none.
  template <class Type, class Name>
  const TResource* Find(Type type, Name name) const {
    for (const TResource& resource : FResources) {
      if (resource.Type.Is(type) && resource.Name.Is(name)) return &resource;
    }
    return nullptr;
  }

  /// The icon group of that name as the contents of an ".ico" file, or else a single icon of that name; nothing when
  /// there is neither. Raises `EResourceFileError` for a group that names an icon that is not there.
  std::optional<TBytes> IconFile(StringView name) const;
  /// The text of the manifest, whose type is 24 and name 1; nothing when there is none.
  std::optional<String> Manifest() const;

 private:
  std::vector<TResource> FResources;
};

}  // namespace Norvik::DelphiPackage
