#pragma once

// A program that tells which folder it started in, for the tests of the folders that actions start programs in.

#include <filesystem>
#include <optional>

#include "Platform/Files/Path.h"
#include "Support/Sandbox.h"

namespace Norvik::Testing {

/// Writes the program "p.sh", which notes the folder that it starts in, and has the build start in the test's folder,
/// where a relative start folder is then found, for as long as it lives. A folder "out" stands ready to start in.
class TStartFolderProbe {
 public:
  TStartFolderProbe()
      : FProgram(WriteTestFile(u"p.sh", "#!/bin/sh\npwd > \"$0.where\"\n")), FStarted(Os::GetCurrentDir()) {
    Shell("chmod +x p.sh && mkdir -p out");
    Os::SetCurrentDir(TestFolder());
  }
  ~TStartFolderProbe() { Os::SetCurrentDir(FStarted); }
  TStartFolderProbe(const TStartFolderProbe&) = delete;
  TStartFolderProbe& operator=(const TStartFolderProbe&) = delete;

  const String& Program() const { return FProgram; }

  /// The folder that the program started in since it was last asked, or nothing where it did not start.
  std::optional<String> TakeFolder() const {
    if (!TestPathExists(u"p.sh.where")) return std::nullopt;
    String folder = Trim(FromUtf8(ReadTestFile(u"p.sh.where")));
    std::filesystem::remove(ToUtf8(TestPath(u"p.sh.where")));
    return folder;
  }

 private:
  String FProgram;
  String FStarted;
};

}  // namespace Norvik::Testing
