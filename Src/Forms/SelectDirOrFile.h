#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Forms {

/// Lets the user pick a folder of the tree, which gives its path, or an entry of the list, which gives its name.
/// `selection` is set however the dialog is closed, and the answer is whether that was with OK.
bool SelectFileOrDirectory(StringView caption, String& selection, StringView fileSpec);

}  // namespace Norvik::Forms
