#pragma once

// Stand-ins for tools that a test cannot run for real: scripts that record how they were called.

#include "Support/Sandbox.h"

namespace Norvik::Testing {

/// Writes an executable shell script at `name`, below the test's folder, that writes its arguments to the file "args",
/// each in brackets, and then runs `more`. Answers its full path.
inline String WriteStandIn(StringView name, const std::string& more = {}) {
  const String path =
      WriteTestFile(name, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + ToUtf8(TestPath(u"args")) + "'\n" + more);
  Shell("chmod +x '" + ToUtf8(path) + "'");
  return path;
}

/// The `more` of a stand-in that prints `usage` when it is run without arguments, where a tool shows what it takes.
inline std::string PrintsUsage(std::string_view usage) {
  return "if [ $# -eq 0 ]; then echo '" + std::string(usage) + "'; fi\n";
}

}  // namespace Norvik::Testing
