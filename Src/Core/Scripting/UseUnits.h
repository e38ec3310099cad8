#pragma once

// A comment line such as `//USEUNIT "lib.js"` includes a file in a script.

#include "Core/Scripting/ScriptText.h"

namespace Norvik::Core {

/// The names on the lines that begin with the comment token and "USEUNIT ", in order.
std::vector<String> GetUsedUnits(StringView script, StringView commentToken);

/// Adds the files that the text uses, each as a section named by its file, so that an error in one names its line
/// there. A used file's own USEUNIT lines are not followed. Raises for a file that is missing.
void AppendUsedUnits(TScriptText& text, StringView commentToken);

}  // namespace Norvik::Core
