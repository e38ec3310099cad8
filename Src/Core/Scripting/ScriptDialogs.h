#pragma once

// The dialogs that scripts can open. Without a user interface none of them blocks.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Core::ScriptDialogs {

/// `style` is a sum of the "mb" constants, and the answer is one of the "mr" constants.
int MessageBox(StringView text, StringView title, uint32_t style);
std::optional<String> InputBox(StringView prompt, StringView title, StringView defaultText);

/// Both answer empty text when they are cancelled.
String BrowseForDirectory(StringView currentDir, StringView title);
String BrowseForFile(StringView initialFile, StringView filter, StringView title, StringView defaultExt);

}  // namespace Norvik::Core::ScriptDialogs
