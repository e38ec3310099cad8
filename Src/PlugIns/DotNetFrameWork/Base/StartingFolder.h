#pragma once

// The folder that a tool runs in, taken from what the user named.

#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// The working folder that the user named, expanded; after a failure a warning, and the current folder.
String NamedStartingFolder(TCZAction& action, StringView folder);

/// The folder of the file that the user named, expanded and made absolute; empty when it does not expand, and so
/// with `TIfBlank::Fail` when it is blank.
String FolderOfFile(TCZAction& action, StringView caption, StringView file, TIfBlank ifBlank);

}  // namespace Norvik::DotNetFrameWork
