#pragma once

#include "Support/PlugInTest.h"

namespace Norvik::FilePackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

class TPackageTest : public TPlugInTest {
 protected:
  TPackageTest() : TPlugInTest(u"CZFile.bpl") {}
};

}  // namespace Norvik::FilePackage
