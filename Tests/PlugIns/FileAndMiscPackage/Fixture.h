#pragma once

#include "Core/Init.h"
#include "Core/Packages/LoaderService.h"
#include "Platform/Files/Path.h"
#include "Support/TestRun.h"

namespace Norvik::FilePackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

/// Loads the package as `czcmd` does. Relative paths start from the test's folder.
class TPackageTest : public testing::Test {
 protected:
  void SetUp() override {
    InitCore();
    TPackageLoadContext context;
    CorePackageLoaderService()->LoadPackage(BinaryPath(u"CZFile.bpl"), context);
    Os::SetCurrentDir(TestFolder());
  }

  /// The output of a shell command that must succeed.
  static std::string Sh(std::string_view command) {
    const TShellResult result = Shell(command);
    EXPECT_EQ(result.Status, 0) << command << "\n" << result.Output;
    return result.Output;
  }

  /// The paths of all that is below a folder, sorted, with a blank after each.
  static std::string Tree(const std::string& folder = ".") {
    return Sh("find " + folder + " -mindepth 1 -printf '%P\\n' | LC_ALL=C sort | tr '\\n' ' '");
  }

  /// The log of a build that must succeed, and the errors of one that must fail.
  static std::vector<String> Succeeds(StringView outline) {
    TTestRun run(outline);
    EXPECT_TRUE(run.Build()) << run;
    return run.Log();
  }
  static std::vector<String> Fails(StringView outline) {
    TTestRun run(outline);
    EXPECT_FALSE(run.Build()) << run;
    return run.Errors();
  }
};

}  // namespace Norvik::FilePackage
