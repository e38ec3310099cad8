#pragma once

// The lists of the FxCop action are comma text, as a string list writes it: an item that holds a blank, a comma or a
// quote is in double quotes, and a quote within is doubled.

#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::DotNetFrameWork {

/// The items, trimmed, without empty ones. Unlike a string list, it takes a blank outside quotes for part of its item,
/// so that a folder with a blank that "$(FxCopDir)" or a variable put into an item stays one item.
std::vector<String> ListItems(StringView commaText);

}  // namespace Norvik::DotNetFrameWork
