#pragma once

// The text format of ".czp8" files. TextSyntax.h shows what it looks like.

#include "Core/Project/Project.h"

namespace Norvik::Core {

/// The longest value that a property may have in a file, in characters, with all its lines.
inline constexpr size_t MaxValueLength = size_t{64} * 1024 * 1024;

/// Reads a whole project. Blocks of unknown classes and unknown properties are skipped, and each unknown property is
/// named on the standard error with the nearest known one; bad syntax, and a value longer than `MaxValueLength`, raise.
/// `fileName` is for those messages.
Ref<ICZProject> ReadTextProject(StringView text, StringView fileName = {});

/// A failure is raised with the type names of the enclosing objects before its message.
String WriteTextProject(ICZProject& project);

}  // namespace Norvik::Core
