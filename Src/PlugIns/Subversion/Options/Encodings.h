#pragma once

#include "Platform/Ui/Controls.h"

namespace Norvik::SubversionPackage {

/// The character sets that svn may be told a commit message is in, for the drop-downs of the pages.
std::span<const StringView> EncodingNames();
std::vector<Ui::TItem> EncodingItems();

}  // namespace Norvik::SubversionPackage
