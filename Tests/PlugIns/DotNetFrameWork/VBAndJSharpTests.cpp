#include "Core/DotNet/FrameWorks.h"
#include "Fixture.h"
#include "Platform/Stores/Registry.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;
using testing::UnorderedElementsAre;

constexpr std::string_view Mark = "\xEF\xBB\xBF";

std::vector<std::pair<String, int>> Metrics(const TTestRun& run) {
  std::vector<std::pair<String, int>> metrics;
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    metrics.emplace_back(metric.Category + u"/" + metric.Name, metric.IntValue);
  return metrics;
}

/// The lines of a response file that carries the mark.
std::vector<std::string> Lines(StringView file) {
  std::string text = ReadTestFile(file);
  EXPECT_TRUE(text.starts_with(Mark));
  text.erase(0, Mark.size());
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

/// A framework folder whose compilers are stand-ins: each keeps the response file that it gets as "got.rsp", writes
/// the file "output", and ends with the code in the file "code".
class StandInCompilers : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    Os::TRegistry(Os::TRootKey::LocalMachine)
        .Write(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", Os::TRegistryValue(TestFolder()));
    const std::string script = "for a do case $a in @*) cp \"${a#@}\" '" + ToUtf8(TestPath(u"got.rsp")) +
                               "';; esac; done\ncat '" + ToUtf8(TestPath(u"output")) + "' 2>/dev/null\nexit $(cat '" +
                               ToUtf8(TestPath(u"code")) + "' 2>/dev/null || echo 0)";
    for (const StringView tool : {u"vbc.exe", u"vjc.exe"}) WriteStandIn(u"v4.0/" + tool, script);
    Os::TRegistry(Os::TRootKey::LocalMachine)
        .Write(u"Software\\Test\\SDK", u"InstallationFolder", Os::TRegistryValue(TestPath(u"sdk")));
    WriteStandIn(u"sdk/resgen.exe");
    DotNetFrameWorkInfoService().Refresh(WriteTestFile(u"frameworks.xml", R"(<Frameworks>
      <Framework version="v4.0" integer="40"><Directory>v4.0</Directory>
      <SDKInstallPath><Key>Software\Test\SDK</Key><Value>InstallationFolder</Value></SDKInstallPath>
      </Framework></Frameworks>)"));
  }
};

TEST_F(StandInCompilers, VisualBasicWritesItsSwitchesAndCountsItsMessages) {
  Succeeds(
      u"vbnet.compile Imports=System,System.IO OptionStrict=true LibLocations=a;b Files=m.vb "
      u"ProjectDir=%TestFolder%");
  EXPECT_THAT(Lines(u"got.rsp"), ElementsAre("/imports:System,System.IO", "/optionstrict", "/libpath:a", "/libpath:b",
                                             "/target:library", "/debug:full", "m.vb"));

  // The messages without a place start with the code of the compiler's numbers, also after its name.
  WriteTestFile(u"output",
                "m.vb(3) : error BC30451: Name 'x' is not declared.\nm.vb(4): error BC1: no\n"
                "m.vb(5) : warning BC42024: unused\nvbc : error BC2001: file 'n.vb' could not be found\n"
                "error BC2006: option 'r' requires ':<file>'\nwarning BC2007: unrecognized option\n"
                "error CS2001: not ours\nerror BC: no number\nan error BC2001 within\n");
  WriteTestFile(u"code", "1");
  TTestRun run(u"vbnet.compile Files=m.vb ProjectDir=%TestFolder%");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(Metrics(run), UnorderedElementsAre(Pair(u"Compiler/Warnings", 2), Pair(u"Compiler/Errors", 3)));
  EXPECT_THAT(run.Errors(), IsSupersetOf({u"m.vb(3) : error BC30451: Name 'x' is not declared.",
                                          u"vbc : error BC2001: file 'n.vb' could not be found",
                                          u"error BC2006: option 'r' requires ':<file>'"}));
}

TEST_F(StandInCompilers, VisualBasicProjectsTakeTheirImportsAndDefines) {
  WriteTestFile(u"p/M.vb", "Module M\nEnd Module\n");
  const std::string project = R"(<VisualStudioProject>
  <EVisualBasic SchemaVersion="2.0">
    <Build>
      <Settings AssemblyName="App" OutputType="Library" OptionStrict="On">
        <Config Name="Debug" OutputPath="bin\" DefineConstants="DEBUG=False,X=1" DefineDebug="true" />
      </Settings>
      <Imports><Import Namespace="System" /><Import Namespace="System.IO" /></Imports>
    </Build>
    <Files><Include><File RelPath="M.vb" BuildAction="Compile" /></Include></Files>
  </EVisualBasic>
</VisualStudioProject>
)";
  WriteTestFile(u"p/App.vbdproj", project);
  TTestRun run(u"vbproj.compile ProjectFile=p/App.vbdproj ConfigName=Debug LogProcessParameters=true");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(
      Lines(u"got.rsp"),
      ElementsAre("/netcf", "/imports:System,System.IO", "/optionstrict", "/optioncompare:text", "/target:library",
                  "/define:DEBUG=True,X=1", "/out:" + ToUtf8(TestPath(u"p/bin/App.dll")), ToUtf8(TestPath(u"p/M.vb"))));
  EXPECT_THAT(ToUtf8(run.LogText()), HasSubstr(ToUtf8(u"/netcf @\"" + TestPath(u"p/czresp.rsp"))));

  WriteTestFile(u"p/App.vbdproj",
                ToUtf8(ReplaceAll(ReplaceAll(FromUtf8(project), u"<Imports>", u"<None>"), u"</Imports>", u"</None>")));
  EXPECT_THAT(Fails(u"vbproj.compile ProjectFile=p/App.vbdproj ConfigName=Debug"),
              ElementsAre(u"Error loading compiler setttings!"));
}

TEST_F(StandInCompilers, ComReferencesGetTheirInteropAssemblies) {
  WriteTestFile(u"p/M.vb", "Module M\nEnd Module\n");
  WriteTestFile(u"lib.tlb");
  Os::TRegistry(Os::TRootKey::ClassesRoot)
      .Write(u"TypeLib\\{G}\\1.0\\0\\win32", {}, Os::TRegistryValue(TestPath(u"lib.tlb")));
  const String saved = TestPath(u"tlbimp.args");
  WriteStandIn(u"sdk/tlbimp.exe", "cp '" + ToUtf8(TestPath(u"args")) + "' '" + ToUtf8(saved) + "'");
  const auto project = [](std::string_view reference) {
    return R"(<VisualStudioProject><VisualBasic SchemaVersion="2.0"><Build>
      <Settings AssemblyName="App" OutputType="Library"><Config Name="Debug" OutputPath="bin" /></Settings>
      <References>)" +
           std::string(reference) +
           R"(</References><Imports><Import Namespace="System" /></Imports></Build>
    <Files><Include><File RelPath="M.vb" BuildAction="Compile" /></Include></Files></VisualBasic></VisualStudioProject>)";
  };
  WriteTestFile(u"p/App.vbproj", project(R"(<Reference Name="Sheet" Guid="{G}" VersionMajor="1" VersionMinor="0" )"
                                         R"(Lcid="0" WrapperTool="tlbimp" />)"));
  Succeeds(u"vbproj.compile ProjectFile=p/App.vbproj ConfigName=Debug");
  const std::string dll = ToUtf8(TestPath(u"p/bin/Interop.Sheet.dll"));
  EXPECT_EQ(ReadTestFile(u"tlbimp.args"),
            "[" + ToUtf8(TestPath(u"lib.tlb")) + "][/out:" + dll + "][/nologo][/silent][/namespace:Sheet]");
  EXPECT_THAT(Lines(u"got.rsp"), Contains("/reference:" + dll));

  // A private reference that is there already is taken as it is.
  Shell("rm '" + ToUtf8(saved) + "'");
  WriteTestFile(u"p/bin/Interop.Sheet.dll");
  WriteTestFile(u"p/App.vbproj", project(R"(<Reference Name="Sheet" Guid="{G}" VersionMajor="1" VersionMinor="0" )"
                                         R"(Lcid="0" WrapperTool="tlbimp" Private="True" />)"));
  Succeeds(u"vbproj.compile ProjectFile=p/App.vbproj ConfigName=Debug");
  EXPECT_FALSE(TestPathExists(u"tlbimp.args"));
  EXPECT_THAT(Lines(u"got.rsp"), Contains("/reference:" + dll));

  WriteTestFile(u"p/App.vbproj", project(R"(<Reference Name="Other" Guid="{H}" WrapperTool="tlbimp" />)"));
  EXPECT_THAT(Fails(u"vbproj.compile ProjectFile=p/App.vbproj ConfigName=Debug"),
              ElementsAre(u"Unable to locate Type Library for : Other"));
  WriteTestFile(u"p/App.vbproj", project(R"(<Reference Name="Office" Guid="{G}" WrapperTool="primary" />)"));
  EXPECT_THAT(Fails(u"vbproj.compile ProjectFile=p/App.vbproj ConfigName=Debug"),
              ElementsAre(u"Could not detect the location of the GAC!"));
}

TEST_F(StandInCompilers, JSharpWritesThePackageAssociationsFirst) {
  Succeeds(u"jsharp.compile Files=m.jsl \"LibLocations=a b\" \"JCPA=com.x=X.Y\" ProjectDir=%TestFolder%");
  EXPECT_THAT(Lines(u"got.rsp"), ElementsAre("/warn:4", "/jcpa:@\"" + ToUtf8(TestPath(u"jcpa.rsp")) + "\"",
                                             "/lib:\"a b\"", "/target:library", "/debug:full", "m.jsl"));
  EXPECT_EQ(ReadTestFile(u"jcpa.rsp"), std::string(Mark) + "com.x=X.Y\r\n");

  Shell("rm jcpa.rsp");
  Succeeds(u"jsharp.compile Files=m.jsl ProjectDir=%TestFolder%");
  EXPECT_THAT(Lines(u"got.rsp"), ElementsAre("/warn:4", "/target:library", "/debug:full", "m.jsl"));
  EXPECT_FALSE(TestPathExists(u"jcpa.rsp"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
