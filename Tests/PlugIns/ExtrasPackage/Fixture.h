#pragma once

#include "Core/Init.h"
#include "Core/Packages/LoaderService.h"
#include "Platform/Files/Path.h"
#include "Support/TestRun.h"

namespace Norvik::ExtrasPackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// Loads the package as `czcmd` does. Relative paths start from the test's folder.
class TPackageTest : public testing::Test {
 protected:
  void SetUp() override {
    InitCore();
    TPackageLoadContext context;
    CorePackageLoaderService()->LoadPackage(BinaryPath(u"CZExtras.bpl"), context);
    Os::SetCurrentDir(TestFolder());
  }

  /// Sets a property through the action's table, for values that an outline cannot spell.
  static void Set(TCZAction& action, StringView property, const Variant& value) {
    action.ClassType().FindProperty(property)->SetValue(action, value);
  }
};

}  // namespace Norvik::ExtrasPackage
