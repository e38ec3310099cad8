#pragma once

// The other processes of a test: stand-ins for tools, and a second build.

#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"

namespace Norvik::FilePackage {

/// A program that writes its arguments to the file "args", each in brackets, and then runs `more`.
inline String WriteStandIn(StringView name, const std::string& more = {}) {
  const String path =
      WriteTestFile(name, "#!/bin/sh\nprintf '[%s]' \"$@\" > '" + ToUtf8(TestPath(u"args")) + "'\n" + more);
  Shell("chmod +x '" + ToUtf8(path) + "'");
  return path;
}

/// Saves a project, and answers the shell command that builds it.
inline std::string BuildCommand(StringView name, StringView outline) {
  const String fileName = TestPath(name + u".czp8");
  TProjectWriterFactory::CreateWriter(fileName)->WriteToFile(*ProjectFromOutline(outline), fileName);
  return ToUtf8(u"'" + BinaryPath(u"czcmd") + u"' --log=temp '" + fileName + u"'");
}

}  // namespace Norvik::FilePackage
