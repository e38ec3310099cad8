#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Http {

/// The media type for a file's extension: the registry's, else a built-in one, else the system's, else
/// "application/octet-stream". The table is read once, at the first call.
String GetMimeType(StringView fileName);

}  // namespace Norvik::Http
