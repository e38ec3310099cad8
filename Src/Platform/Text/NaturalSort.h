#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik {

/// The order of a file browser: runs of digits compare by value, and the case of A to Z is ignored. A text sorts after
/// one that continues it with further runs, so "abc" comes after "abc1". Negative, 0 or positive.
int XPSortCompareStrings(StringView left, StringView right);

}  // namespace Norvik
