/*
 * Checks the msbuild.run action in two ways. Tests on the plain package fixture mostly let a real
 * MSBuild run a small project, then compare the message groups, log, warnings, errors and metrics.
 * Tests on StandInMSBuild set up a framework folder of scripts that print prepared output and
 * record their arguments, which allows odd logger lines and versions that the machine lacks. The
 * framework list is shared by the whole process, so it has to be refreshed after the registry
 * value that it depends on has changed.
 */
#include "Core/DotNet/FrameWorks.h"
#include "Fixture.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Stores/Registry.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;
using testing::Not;
using testing::Pair;
using testing::UnorderedElementsAre;

// Clean prints the property V, so "V=a b" must show up as "V : a b". Build raises one warning and
// Broken one error, which gives the counts that the tests expect.
constexpr StringView Project =
    uR"xml(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <Target Name="Clean"><Message Text="V : $(V)" /></Target>
  <Target Name="Build"><Warning Text="careful" /></Target>
  <Target Name="Broken"><Error Text="broken" /></Target>
</Project>
)xml";

std::vector<String> Groups(const TTestRun& run) {
  std::vector<String> names;
  for (const auto& group : run.Records<TCoreActionStartMessageGroupMessage>()) names.push_back(group.MessageGroupName);
  return names;
}

std::vector<std::pair<String, int>> Metrics(const TTestRun& run) {
  std::vector<std::pair<String, int>> metrics;
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    metrics.emplace_back(metric.Category + u"/" + metric.Name, metric.IntValue);
  return metrics;
}

Variant PropertyOf(TCZAction& action, StringView name) {
  return action.ClassType().FindProperty(name)->GetValue(action);
}

void SetMachineValue(StringView key, StringView name, StringView text) {
  Os::TRegistry(Os::TRootKey::LocalMachine).Write(key, name, Os::TRegistryValue(text));
}

using MSBuild = TPackageTest;

TEST_F(MSBuild, BuildsWithOurLogger) {
  WriteTestFile(u"App.proj", ToUtf8(Project));
  TTestRun run(u"msbuild.run BuildFile=App.proj MSBuildVersion=v4 Properties=\"V=a b\" Targets=Clean;Build");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(Groups(run), IsSupersetOf(std::vector<String>{u"Setting Project Properties", TestPath(u"App.proj"),
                                                            u"Clean", u"Build"}));
  EXPECT_THAT(run.Log(), IsSupersetOf({u"V : a b"}));
  EXPECT_THAT(run.Warnings(), ElementsAre(HasText(u"warning: careful")));
  // Both counts are reported in each run, a zero included.
  EXPECT_THAT(Metrics(run), UnorderedElementsAre(Pair(u"Compiler/Warnings", 1), Pair(u"Compiler/Errors", 0)));

  TTestRun failing(u"msbuild.run BuildFile=App.proj MSBuildVersion=v4 Targets=Broken");
  EXPECT_FALSE(failing.Build());
  EXPECT_THAT(failing.Errors(), ElementsAre(HasText(u"error: broken")));
  EXPECT_THAT(Metrics(failing), UnorderedElementsAre(Pair(u"Compiler/Warnings", 0), Pair(u"Compiler/Errors", 1)));
}

TEST_F(MSBuild, CountsTheSummaryWithoutOurLogger) {
  WriteTestFile(u"sub/App.proj", ToUtf8(Project));
  // With StructuredLogging off, the counts have to match those of the same two targets under the
  // logger: 1 warning and 0 errors. The project lies in "sub" to show that the build file's folder
  // becomes the working folder.
  TTestRun run(u"msbuild.run BuildFile=sub/App.proj MSBuildVersion=v4 StructuredLogging=false Targets=Clean;Build");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Working Folder : " + TestPath(u"sub/")));
  EXPECT_THAT(Metrics(run), UnorderedElementsAre(Pair(u"Compiler/Warnings", 1), Pair(u"Compiler/Errors", 0)));
}

TEST_F(MSBuild, SaysWhyItCannotStart) {
  WriteTestFile(u"App.proj", ToUtf8(Project));
  // Relies on a machine without a builder for v35. The three outlines fail for different reasons:
  // no program, no project file, and a value that does not expand.
  EXPECT_THAT(Fails(u"msbuild.run BuildFile=App.proj MSBuildVersion=v35"),
              ElementsAre(u"Target executable not specified."));
  EXPECT_THAT(Fails(u"msbuild.run BuildFile=Missing.proj MSBuildVersion=v4"),
              ElementsAre(u"Project file does not exist : " + TestPath(u"Missing.proj")));
  EXPECT_THAT(Fails(u"msbuild.run BuildFile=App.proj MSBuildVersion=v4 Targets=%Unknown%"),
              ElementsAre(BeginsWith(u"Error expanding Targets : ")));
}

/// A framework folder of stand-ins, which the core then uses in place of ours.
class StandInMSBuild : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetMachineValue(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", TestFolder());
    // The script prints the file "output" if a test has written one. Without it, cat's complaint
    // is dropped and the exit code is still 0, so tests that look only at arguments need no
    // output.
    for (const StringView version : {u"v2.0", u"v4.0"})
      WriteStandIn(version + u"/msbuild.exe", "cat '" + ToUtf8(TestPath(u"output")) + "' 2>/dev/null\nexit 0");
    DotNetFrameWorkInfoService().Refresh(WriteTestFile(u"frameworks.xml", R"(<Frameworks>
      <Framework version="v2.0" integer="20"><Directory>v2.0</Directory></Framework>
      <Framework version="v4.0" integer="40"><Directory>v4.0</Directory></Framework></Frameworks>)"));
    // Empty, because the scripts never read it; it only has to exist, as a missing project file
    // fails the build.
    WriteTestFile(u"App.proj");
  }
};

TEST_F(StandInMSBuild, TurnsTheLoggerLinesIntoTheLog) {
  // |12| gives an error and |05| is dropped. The unknown tag 99 gives a warning that names it, and
  // then its text "y" as a second one. "abc" has no tag and "|1|z" has one digit too few, so both
  // are logged as they stand. "last" must arrive although no line end follows it.
  WriteTestFile(u"output",
                "|13|App.proj\n|14|Build\n|12|Program.cs(4,1): error CS1002\n|05|x\n|99|y\nabc\n|1|z\n|16|\n"
                "|14|Test\n|18|\n|19|\n|10|last");
  TTestRun run(u"msbuild.run BuildFile=App.proj MSBuildVersion=v4");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Errors(), ElementsAre(u"Program.cs(4,1): error CS1002"));
  EXPECT_THAT(run.Warnings(), ElementsAre(u"WARNING : This message was marked with unknown logging tag 99", u"y"));
  EXPECT_THAT(run.Log(), IsSupersetOf({u"abc", u"|1|z", u"last"}));
  EXPECT_THAT(run.Log(), Not(Contains(u"x")));
  EXPECT_THAT(Groups(run), ElementsAre(u"App.proj", u"Build", u"Test"));
  std::vector<TStatusTag> ends;
  for (const auto& end : run.Records<TCoreActionEndMessageGroupMessage>()) ends.push_back(end.Status);
  // One status for each of the lines |16|, |18| and |19|, in that order.
  EXPECT_THAT(ends, ElementsAre(TStatusTag::Success, TStatusTag::Error, TStatusTag::Success));
  // The two warnings about tag 99 are in the log but not in the count, which stays 0.
  EXPECT_THAT(Metrics(run), UnorderedElementsAre(Pair(u"Compiler/Warnings", 0), Pair(u"Compiler/Errors", 1)));
}

TEST_F(StandInMSBuild, PassesEachValueWhole) {
  // The doubled quote arrives as one, so A is a"b. B ends in two backslashes, C and D in one each,
  // and the brackets show that a closing backslash does not swallow the switch after it.
  Succeeds(
      uR"(msbuild.run BuildFile=App.proj MSBuildVersion=v4 NoLogo=false Properties="A=a""b\nB=x\\\\nC=C:\Out\\nD=y\\")");
  String logger = u"CorzelleLogger," + BinaryPath(u"Corzelle.MSBuild.Logging.v4.0.dll");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[/v:normal][/nr:false][/p:A=a\"b][/p:B=x\\\\][/p:C=C:\\Out\\][/p:D=y\\][/logger:" + logger +
                   u"][/noconlog][/m][" + TestPath(u"App.proj") + u"]"));
  logger = ReplaceAll(logger, u"v4.0", u"v2.0");
  Succeeds(uR"(msbuild.run BuildFile=App.proj MSBuildVersion=v2 LogLevel=llQuiet Targets="a;b" MaxCPUCount=4)");
  // The v2 builder gets no /m even though MaxCPUCount is 4, and it gets the v2.0 logger file. At
  // llQuiet a second logger, NullLogger, is passed as well.
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[/v:quiet][/nologo][/target:a;b][/logger:" + logger + u"][/logger:" +
                                          ReplaceAll(logger, u"CorzelleLogger", u"NullLogger") + u"][/noconlog][" +
                                          TestPath(u"App.proj") + u"]"));
  // Here the variable names the program itself; the next test also gives it a folder, and both
  // forms must work.
  Os::SetEnvironmentVariable(u"MSBuild16Path", TestPath(u"v4.0/msbuild.exe"));
  Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v16 MaxCPUCount=4 StructuredLogging=false");
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[/m:4]"));
}

TEST_F(StandInMSBuild, FindsTheBuilderOfEachVersion) {
  const String tool = WriteStandIn(u"tools/MSBuild.exe", "echo ran");
  Os::SetEnvironmentVariable(u"MSBuild16Path", TestPath(u"tools"));
  EXPECT_THAT(Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v16"), Contains(u"Using : " + tool));
  Os::SetEnvironmentVariable(u"MSBuild17Path64", tool);
  EXPECT_THAT(Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v17 Architecture=ta64"),
              Contains(u"Using : " + tool));
  EXPECT_THAT(Fails(u"msbuild.run BuildFile=App.proj MSBuildVersion=v12"),
              ElementsAre(u"Target executable not specified."));
  WriteStandIn(u"v12/msbuild.exe");
  // The registry value names a folder, in which msbuild.exe is then looked for.
  SetMachineValue(u"SOFTWARE\\Microsoft\\MSBuild\\12.0", u"MSBuildOverrideTasksPath", TestPath(u"v12"));
  EXPECT_THAT(Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v12 Architecture=ta64"),
              Contains(u"Using : " + TestPath(u"v12/msbuild.exe")));
  // What was found is kept; a failure is not, and a variable is read again.
  Os::TRegistry(Os::TRootKey::LocalMachine).DeleteKey(u"SOFTWARE\\Microsoft\\MSBuild", Os::TRegistry::TSubKeys::Delete);
  EXPECT_THAT(Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v12 Architecture=ta64"),
              Contains(u"Using : " + TestPath(u"v12/msbuild.exe")));
  // The same outline runs before and after the variable is set, so a remembered failure would
  // break the second run.
  EXPECT_THAT(Fails(u"msbuild.run BuildFile=App.proj MSBuildVersion=v18"),
              ElementsAre(u"Target executable not specified."));
  Os::SetEnvironmentVariable(u"MSBuild18Path", tool);
  EXPECT_THAT(Succeeds(u"msbuild.run BuildFile=App.proj MSBuildVersion=v18"), Contains(u"Using : " + tool));
}

TEST_F(MSBuild, WithoutAFrameworkKeepsItsOldestVersion) {
  // The folder "none" is never created, so the refresh finds no framework. The project file is
  // missing too, yet the one error expected is about the framework, so that check must come before
  // the one for the file.
  SetMachineValue(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", TestPath(u"none"));
  DotNetFrameWorkInfoService().Refresh();
  TTestRun run(u"msbuild.run BuildFile=App.proj");
  EXPECT_FALSE(run.Build());
  EXPECT_TRUE(PropertyOf(run.Action(), u"OverrideSDKDefault").AsBoolean());
  EXPECT_EQ(PropertyOf(run.Action(), u"SDKVersion").AsString(), u"v1.2");
  EXPECT_THAT(run.Errors(), ElementsAre(u"The .NET Framework version you are trying to use (v1.2) is not installed. "
                                        u"Change the version in the action properties or the default in the Corzelle "
                                        u"Options."));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
