#pragma once

// The lines of svn:externals, which come from the repository.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::SubversionPackage {

/// One line, in any of the five forms that svn reads.
struct TSVNExternalPropertyEntry {
  String Url;
  /// -1 when the line names none.
  int Revision{-1};
  String LocalPath;
};

/// Nothing for a line of no known form.
std::optional<TSVNExternalPropertyEntry> ParseLine(StringView line);

/// What `svn info --xml` says of the folder that holds a relative URL.
struct TFolderInfo {
  String Url;
  String Root;
};

/// The absolute form of a URL that begins with "^/", "../", "//" or "/", as svn reads it; any other stays.
String Resolve(StringView url, const TFolderInfo& folder);

}  // namespace Norvik::SubversionPackage
