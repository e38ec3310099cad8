#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::FilePackage {

/// Puts braces around a class id that has neither.
String WithBraces(StringView classID);

}  // namespace Norvik::FilePackage
