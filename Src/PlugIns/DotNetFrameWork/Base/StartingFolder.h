#pragma once

// The folder that a tool runs in, taken from what the user named.

#include "Core/Process/StartFolder.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// The working folder that the user named, expanded and judged; after a failed expansion a warning, and the current
/// folder. A refusal raises.
TStartFolder NamedStartingFolder(TCZAction& action, StringView folder);

}  // namespace Norvik::DotNetFrameWork
