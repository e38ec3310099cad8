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

}  // namespace Norvik::Testing
