/*
 * Prepares the core, the plug-in, its options and the current folder before each test, and runs
 * shell commands and whole builds whose outcome is checked on the way.
 */
#include "Support/PlugInTest.h"

#include "Core/Init.h"
#include "Core/Options/OptionsService.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Packages/LoaderService.h"
#include "Platform/Files/Path.h"

namespace Norvik::Testing {

void TPlugInTest::SetUp() {
  Core::InitCore();
  Core::TPackageLoadContext context;
  Core::CorePackageLoaderService()->LoadPackage(BinaryPath(FFileName), context);
  // A process loads a package once; each test reads the options of its own files, as though it had loaded it.
  Core::TCZOptionsStore::ForgetFiles();
  Core::OptionsList()->LoadOptions();
  Os::SetCurrentDir(TestFolder());
}

std::string TPlugInTest::Sh(std::string_view command) {
  const TShellResult result = Shell(command);
  // A failed expectation does not stop the test, so the output is returned even then.
  EXPECT_EQ(result.Status, 0) << command << "\n" << result.Output;
  return result.Output;
}

std::string TPlugInTest::Tree(const std::string& folder) {
  // `%P` leaves out the starting folder, and the C locale sorts by bytes: a folder `b` holding
  // `c`, beside a file `a`, gives `a b b/c ` with its closing blank.
  return Sh("find " + folder + " -mindepth 1 -printf '%P\\n' | LC_ALL=C sort | tr '\\n' ' '");
}

std::vector<String> TPlugInTest::Succeeds(StringView outline) {
  TTestRun run(outline);
  EXPECT_TRUE(run.Build()) << run;
  return run.Log();
}

std::vector<String> TPlugInTest::Fails(StringView outline) {
  TTestRun run(outline);
  EXPECT_FALSE(run.Build()) << run;
  return run.Errors();
}

}  // namespace Norvik::Testing
