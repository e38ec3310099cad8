#pragma once

#include "Core/Init.h"
#include "Core/Options/OptionsService.h"
#include "Core/Packages/LoaderService.h"
#include "Platform/Files/Path.h"
#include "Support/ActionDriver.h"
#include "Support/StandIn.h"
#include "Support/TestRun.h"

namespace Norvik::HelpAndManual {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

inline Ref<TCZOptionsObject> Options() {
  return OptionsService().GetOptionsObject(u"Help Compilers", u"Help and Manual");
}

/// A property by its name, since the classes are the plug-in's.
inline Variant Get(TPersistent& object, StringView name) {
  return object.ClassType().GetProperty(name).GetValue(object);
}
inline void Set(TPersistent& object, StringView name, const Variant& value) {
  object.ClassType().GetProperty(name).SetValue(object, value);
}

/// Makes a stand-in HelpMan.exe the compiler of every version. It runs `more` after it has written its arguments to
/// "args".
inline void UseStandIn(const std::string& more = {}) {
  const String path = WriteStandIn(u"HelpMan.exe", more);
  const Ref<TCZOptionsObject> options = Options();
  for (const TPropertyInfo* row : options->ClassType().Properties()) row->SetValue(*options, Variant(path));
}

/// Loads the package as `czcmd` does, with the stand-in and a project "Manual.hmxz". Relative paths start from the
/// test's folder.
inline void PrepareHelpAndManual() {
  InitCore();
  TPackageLoadContext context;
  CorePackageLoaderService()->LoadPackage(BinaryPath(u"CZHelpAndManual3.bpl"), context);
  Os::SetCurrentDir(TestFolder());
  WriteTestFile(u"Manual.hmxz");
  UseStandIn();
}

/// Builds projects.
class THMTest : public testing::Test {
 protected:
  void SetUp() override { PrepareHelpAndManual(); }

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

}  // namespace Norvik::HelpAndManual
