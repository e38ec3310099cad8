#pragma once

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// The bytes that an ordinary user may still take on the file system of a path. Nothing when it cannot be reached.
std::optional<int64_t> FindFreeSpace(StringView path);

}  // namespace Norvik::Os
