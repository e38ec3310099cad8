#pragma once

// Tools that an option locates and that Debian puts on the search path. An empty location option takes the tool from
// there; a tool that is nowhere is refused with the option that names it.

#include "Core/Options/OptionsObject.h"

namespace Norvik::Core {

/// `program` as the search path finds it; empty when it is not there.
String FindToolOnSearchPath(StringView program);

/// The sentence that says that `path` is taken since the option `key` of `options` is empty, the first time that this
/// process takes it; empty after that, so that the log says it once.
String ToolTakenFromSearchPathOnce(StringView path, const ICZOptionsObject& options, StringView key);

/// The line that follows the refusal of a tool that is nowhere: the options file, section and key that name it, and
/// `program` when the search path would do.
String WhereToNameTool(const ICZOptionsObject& options, StringView key, StringView program = {});

}  // namespace Norvik::Core
