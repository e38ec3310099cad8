#pragma once

// The functions and constants of every script, and the methods that scripts may call on any action.

#include <functional>

#include "Core/Utils/HostSlot.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

// What an interactive host supplies. A hook is called on the script's thread. Without one, saving and the clipboard
// raise, and the others do nothing.

extern THostSlot<std::function<void(StringView caption)>> SetCaptionMethod;
extern THostSlot<std::function<void()>> SaveProjectFromScriptMethod;
extern THostSlot<std::function<void(int total)>> SetEstimatedProgressTotalMethod;
extern THostSlot<std::function<void(StringView status)>> SetBuildStatusMethod;
extern THostSlot<std::function<void(StringView status, bool setColour, uint32_t colour, bool setBold, bool isBold)>>
    SetBuildStatusMethodEx;
extern THostSlot<std::function<void(StringView text)>> CZCopyToClipBoardMethod;
extern THostSlot<std::function<String()>> CZGetClipBoardTextMethod;

void RegisterScriptFunctions();

}  // namespace Norvik::Core
