#pragma once

#include "Core/DotNet/FrameWorks.h"
#include "Platform/Stores/Registry.h"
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

/// A test whose framework v4.0 lies in "fw", with its SDK in "sdk", where a test puts the stand-ins of its tools.
class TStandInFrameworkTest : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    Os::TRegistry machine(Os::TRootKey::LocalMachine);
    machine.Write(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", Os::TRegistryValue(TestFolder()));
    machine.Write(u"Software\\Test\\SDK", u"Folder", Os::TRegistryValue(TestPath(u"sdk")));
    Shell("mkdir -p fw sdk");
    DotNetFrameWorkInfoService().Refresh(WriteTestFile(u"frameworks.xml", R"(<Frameworks>
      <Framework version="v4.0" integer="40"><Directory>fw</Directory>
        <SDKInstallPath><Key>Software\Test\SDK</Key><Value>Folder</Value></SDKInstallPath></Framework></Frameworks>)"));
  }
};

/// A tool of the framework folder that the core uses without an installed framework, quoted for the shell.
inline std::string Tool(StringView name) { return ToUtf8(u"'" + BinaryPath(u"DotNet/v4.0/" + name) + u"'"); }

}  // namespace Norvik::DotNetFrameWork
