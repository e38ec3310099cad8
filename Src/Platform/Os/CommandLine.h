#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// Splits a command line by the Windows rules. Blanks and tabs separate, except between double quotes, where two quotes
/// stand for one. Backslashes are plain, except before a quote: there each pair gives one, and an odd one makes the
/// quote plain.
std::vector<String> SplitCommandLine(StringView line);
/// The same up to the word "-c". All that follows is one argument, unchanged but for CR LF becoming LF.
std::vector<String> SplitShellCommandLine(StringView line);

}  // namespace Norvik::Os
