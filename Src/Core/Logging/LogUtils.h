#pragma once

// The names of log archives, and the titles in them.

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The name without its extension. In the base name, all but A to Z, a to z, digits, "_", "-" and blanks becomes "_".
String SanitiseText(StringView fileName);
/// As earlier versions did it: "-" and blanks are replaced too.
String SanitiseTextOld(StringView fileName);
/// `SanitiseText` with the extension kept. Two names can come to share one archive.
String SanitiseLogFileName(StringView fileName);

/// Puts one blank in the place of each quote, double quote and CR LF.
String SafeSQLString(StringView text);

/// Whether the extension is ".czl8" or ".czl7", in any case.
bool IsCZLogArchiveDB(StringView fileName);

}  // namespace Norvik::Core
