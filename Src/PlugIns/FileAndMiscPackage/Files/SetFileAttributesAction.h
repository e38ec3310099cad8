#pragma once

#include "Platform/Rtl/Enum.h"

namespace Norvik::FilePackage {

CZ_ENUM(TAttributeSetting, asNone, asSet, asClear);

}  // namespace Norvik::FilePackage
