#pragma once

// A second build of a test, in a process of its own.

#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Support/OwnPath.h"
#include "Support/StandIn.h"

namespace Norvik::FilePackage {

/// Saves a project, and answers the shell command that builds it.
inline std::string BuildCommand(StringView name, StringView outline) {
  const String fileName = TestPath(name + u".czp8");
  TProjectWriterFactory::CreateWriter(fileName)->WriteToFile(*ProjectFromOutline(outline), OwnPath(fileName));
  return ToUtf8(u"'" + BinaryPath(u"czcmd") + u"' --log=temp '" + fileName + u"'");
}

}  // namespace Norvik::FilePackage
