#pragma once

#include "Core/Project/Formats/ProjectFile.h"
#include "Support/OwnPath.h"
#include "Support/TestRun.h"

namespace Norvik::Testing {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Saves the outline in the test's folder, and answers the path.
inline String SaveOutline(StringView fileName, StringView outline) {
  const String path = TestPath(fileName);
  Core::TProjectWriterFactory::CreateWriter(path)->WriteToFile(*ProjectFromOutline(outline), OwnPath(path));
  return path;
}

inline TShellResult Czcmd(const std::string& arguments) {
  return Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' " + arguments);
}

/// Builds the outline as "Build.czp8", in a process of its own.
inline TShellResult BuildApart(StringView outline, const std::string& options = {}) {
  SaveOutline(u"Build.czp8", outline);
  return Czcmd("Build.czp8 " + options);
}

/// The errors of a build that must fail, with " | " between them.
inline String ErrorsOf(StringView outline) {
  TTestRun run(outline);
  return run.Build() ? u"(succeeded)" : Join(run.Errors(), u" | ");
}

}  // namespace Norvik::Testing
