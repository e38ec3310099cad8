#pragma once

#include "Support/PlugInTest.h"

namespace Norvik::ExtrasPackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

class TPackageTest : public TPlugInTest {
 protected:
  TPackageTest() : TPlugInTest(u"CZExtras.bpl") {}

  /// Sets a property through the action's table, for values that an outline cannot spell.
  static void Set(TCZAction& action, StringView property, const Variant& value) {
    action.ClassType().FindProperty(property)->SetValue(action, value);
  }
};

}  // namespace Norvik::ExtrasPackage
