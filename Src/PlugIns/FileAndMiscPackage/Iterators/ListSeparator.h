/*
 * Names the list iterator's separators; its page refers to them by these names as strings, so
 * rename them together.
 */
#pragma once

#include "Platform/Rtl/Enum.h"

namespace Norvik::FilePackage {

CZ_ENUM(TCZListSeparator, lsCRLF, lsTab, lsCharacter);

}  // namespace Norvik::FilePackage
