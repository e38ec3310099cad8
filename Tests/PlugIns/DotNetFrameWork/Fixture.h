#pragma once

#include "Core/DotNet/FrameWorks.h"
#include "Support/PlugInTest.h"

namespace Norvik::DotNetFrameWork {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class TPackageTest : public TPlugInTest {
 protected:
  TPackageTest() : TPlugInTest(u"CZDotNetFrameWork.bpl") {}

  /// The frameworks are those of the test's own registry, whatever a test before it listed.
  void SetUp() override {
    TPlugInTest::SetUp();
    DotNetFrameWorkInfoService().Refresh();
  }
};

/// A tool of the framework folder that the core uses without an installed framework, quoted for the shell.
inline std::string Tool(StringView name) { return ToUtf8(u"'" + BinaryPath(u"DotNet/v4.0/" + name) + u"'"); }

}  // namespace Norvik::DotNetFrameWork
