#pragma once

// The text format of ".czp8" files. TextSyntax.h shows what it looks like.

#include "Core/Project/Project.h"

namespace Norvik::Core {

/// Reads a whole project. Blocks of unknown classes and unknown properties are skipped, and each unknown property is
/// named on the standard error with the nearest known one; bad syntax raises. `fileName` is for those messages.
Ref<ICZProject> ReadTextProject(StringView text, StringView fileName = {});

/// A failure is raised with the type names of the enclosing objects before its message.
String WriteTextProject(ICZProject& project);

}  // namespace Norvik::Core
