#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The text of a script. Its row says `.TypeName(ScriptPropertyTypeName)`, by which the project writers know it.
using TScriptProperty = String;
inline constexpr StringView ScriptPropertyTypeName = u"TScriptProperty";

}  // namespace Norvik::Core
