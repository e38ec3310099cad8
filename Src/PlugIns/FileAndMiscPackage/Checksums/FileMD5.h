#pragma once

// The MD5 digest of a file, as the checksum actions show it.

#include "Platform/Rtl/Exception.h"

namespace Norvik::FilePackage {

CZ_EXCEPTION(EHashError, Exception);

/// 32 upper-case hexadecimal digits. Raises `EHashError` when the file cannot be read.
String HashFile(StringView fileName);

}  // namespace Norvik::FilePackage
