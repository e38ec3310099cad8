// What a compile takes from a ".dproj" beside the project: the package manager's values, resource items and the RIDL
// file.

#include "Fixture.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::HasSubstr;

// All tests here compile p/Hello.dpr with this project file beside it; each switches off or
// overrides the parts it is not about.
class ProjectFiles : public TDelphiTest {
 protected:
  void SetUp() override {
    TDelphiTest::SetUp();
    // Zarn refers to ZarnCache ahead of its definition, ZarnSearch has one value per platform, and
    // the second resource item has no ResourceId; the tests below use the last two.
    WriteTestFile(u"p/Hello.dproj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <Zarn>$(ZarnCache)\x</Zarn>
    <ZarnCache Condition="'$(ZarnCache)'==''">/zc</ZarnCache>
    <ZarnSearch Condition="'$(Platform)'=='Win32'">/zarn/lib32</ZarnSearch>
    <ZarnSearch Condition="'$(Platform)'=='Win64'">/zarn/lib64</ZarnSearch>
  </PropertyGroup>
  <ItemGroup>
    <RidlCompile Include="My Lib.ridl"/>
    <RcItem Include="res\pic.bmp"><ResourceType>BITMAP</ResourceType><ResourceId>PIC</ResourceId></RcItem>
    <RcItem Include="res\none.bmp"><ResourceType>BITMAP</ResourceType></RcItem>
  </ItemGroup>
</Project>)");
    WriteStandIn(u"D11/bin/gentlb.exe", "cp '" + ToUtf8(TestPath(u"args")) + "' '" + ToUtf8(TestPath(u"gentlb")) + "'");
  }
};

// The tests append further properties, each starting with a blank. LibraryPath is empty so that -U
// shows the search path alone.
constexpr StringView Compile =
    u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 LibraryPath= RegenerateResource=false";

TEST_F(ProjectFiles, ZarnValuesHoldForTheRunOnly) {
  Succeeds(Compile + String(u" SearchPath=$(ZarnSearch) Platform=Win64"));
  EXPECT_EQ(SeenLines()[0], u"-U/zarn/lib64;");
  // Not for a compile of another project.
  Sh("rm p/Hello.dproj");
  // With the file gone, the reference must expand to nothing and not to the /zarn/lib64 of the run
  // before. The trailing x keeps the path from being empty, so -U still appears.
  Succeeds(Compile + String(u" SearchPath=$(ZarnSearch)x"));
  EXPECT_EQ(SeenLines()[0], u"-Ux;");
  // An XML file that breaks off inside its first tag, so loading it has to fail.
  WriteTestFile(u"p/Hello.dproj", "<Project");
  const std::vector<String> errors =
      Fails(Compile + String(u" CompileRIDL=false UseFastDCCCompiler=true Platform=OSX64"));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with(u"Error loading Zarn settings from project : Error loading settings file : "))
      << ToUtf8(errors[0]);
}

TEST_F(ProjectFiles, TheRidlFileBecomesATypeLibrary) {
  Succeeds(Compile + String(u" Platform=Win64"));
  const std::string folder = ToUtf8(TestPath(u"p"));
  // The quotes keep each name whole.
  EXPECT_EQ(ReadTestFile(u"gentlb"), "[-P][-TMy Lib.tlb][-E64][-D" + folder + "][My Lib.ridl]");
  // The given options take the place of -P, and without Platform=Win64 there is no -E64.
  Succeeds(Compile + String(u" GenTLBOptions=-Q RIDLOutputSameFolder=false"));
  EXPECT_EQ(ReadTestFile(u"gentlb"), "[-Q][-TMy Lib.tlb][-D" + folder + "][My Lib.ridl]");
  WriteStandIn(u"D11/bin/gentlb.exe", "exit 3");
  EXPECT_THAT(Fails(Compile), ElementsAre(u"Type Library Generation Failed."));
  // The tool still exits with 3, so success here proves that it was not started at all.
  Succeeds(Compile + String(u" CompileRIDL=false"));
}

TEST_F(ProjectFiles, ResourceItemsCompileIntoTheirOwnFile) {
  // Only pic.bmp is created. The item none.bmp has neither a file nor a ResourceId, and the
  // compile must succeed without it.
  Sh("mkdir -p p/res && convert -size 4x4 xc:red BMP3:p/res/pic.bmp");
  Succeeds(Compile + String(u" CompileRIDL=false CompileProjectResources=true ResourceCompilerType=rcOther "
                            u"ResourceCompilerPath=x86_64-w64-mingw32-windres "
                            u"ResourceCompilerOptions=\"--preprocessor=cpp -c 1252 %1% -O res -o %2%\""));
  // The exact text shows that none.bmp gets no line and that the backslash of `res\pic.bmp`
  // becomes a slash.
  EXPECT_EQ(ReadTestFile(u"p/HelloResource.rc"), "PIC BITMAP \"res/pic.bmp\"\r\n");
  EXPECT_THAT(ResourceText("p/Hello.dres"), HasSubstr("\"PIC\" 2 /* RT_BITMAP */"));
}

TEST(SettingsLoader, ASecondProjectReplacesTheConfigurationsOfTheFirst) {
  // Both projects name their configuration Debug and differ only in its key, so the key tells
  // which file an answer comes from.
  const auto project = [](StringView name, std::string_view key) {
    return WriteTestFile(name, R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003"><ItemGroup>)"
                               R"(<BuildConfiguration Include="Debug"><Key>)" +
                                   std::string(key) +
                                   R"(</Key><CfgParent>Base</CfgParent></BuildConfiguration>)"
                                   R"(</ItemGroup></Project>)");
  };
  // One loader reads both files on purpose: if entries of the first stayed, Debug could still lead
  // to Cfg_1.
  TCZCodeGearSettingsLoader loader(TCompilerVersion::Delphi11);
  ASSERT_TRUE(loader.LoadProjectSettingsFile(project(u"a/A.dproj", "Cfg_1")));
  EXPECT_EQ(loader.GetConfigKeyFromName(u"Debug"), u"Cfg_1");
  ASSERT_TRUE(loader.LoadProjectSettingsFile(project(u"b/B.dproj", "Cfg_2")));
  EXPECT_EQ(loader.GetConfigKeyFromName(u"Debug"), u"Cfg_2");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
