#include <map>

#include "Core/Options/OptionsService.h"
#include "Core/TolvaneContext.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Rtl/Format.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;
using testing::Not;
using testing::UnorderedElementsAre;

// One test passes, one fails and one is ignored, hence "1 1 1" for the whole sample. Leaving out
// the category Slow removes the failing one, which gives "1 0 1" and a build that succeeds.
constexpr std::string_view Tests = R"cs(using NUnit.Framework;
[TestFixture] public class Sample {
  [Test] public void Passes() {}
  [Test, Category("Slow")] public void Fails() { Assert.Fail("broken"); }
  [Test, Ignore("later")] public void Waits() {}
}
)cs";

/// The three counts, as "passed failed not run".
String Counts(const TTestRun& run) {
  std::map<String, int> metrics;
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    if (metric.Category == u"Unit_Tests") metrics[metric.Name] = metric.IntValue;
  return Format(u"%d %d %d", metrics[u"Tests_Successful"], metrics[u"Tests_Failed"], metrics[u"Tests_Not_Run"]);
}

void SetOption(StringView name, StringView value) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u"Unit Testing", u"NUnit");
  options->ClassType().GetProperty(name).SetValue(*options, Variant(value));
}

/// The CI server's context for one test.
class TolvaneBuild {
 public:
  // The context belongs to the process and not to this object, so the destructor has to shut it
  // down or later tests would still see a CI server.
  TolvaneBuild() {
    EXPECT_TRUE(TolvaneContext()->LoadFromFile(WriteTestFile(
        u"context.xml", R"(<context context-major-version="2"><variables autoLoadVariables="false" /></context>)")));
  }
  ~TolvaneBuild() { ShutDownTolvaneContext(); }
};

class NUnit : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetOption(u"NUnitLocation", u"");
    SetOption(u"NUnit30Location", u"");
  }
  /// Compiles the sample tests into "sub/Sample.dll".
  static void CompileTests() {
    WriteTestFile(u"Sample.cs", std::string(Tests));
    // Takes the reference to nunit.framework.dll out of what pkg-config lists, so the sample is
    // compiled against the installed NUnit.
    Sh("mkdir -p sub && mcs -target:library $(pkg-config --libs nunit | grep -o -- '-r:[^ ]*nunit.framework.dll') "
       "-out:sub/Sample.dll Sample.cs");
  }
};

TEST_F(NUnit, RunsTheRealRunnerAndCountsItsResults) {
  CompileTests();
  TTestRun run(u"nunit.run UseProjectFile=false Assemblies=sub/Sample.dll XMLOutputFile=out/r.xml");
  Sh("mkdir -p out");
  EXPECT_FALSE(run.Build());
  EXPECT_EQ(Counts(run), u"1 1 1");
  EXPECT_TRUE(Os::FileExists(TestPath(u"out/r.xml")));

  TTestRun excluded(
      u"var NetVer = v4.0\n"
      u"nunit.run UseProjectFile=false Assemblies=sub/Sample.dll CategoryMaskType=Exclude "
      u"CategoryMask=Slow SetFrameworkVer=true FrameworkVer=%NetVer%");
  EXPECT_TRUE(excluded.Build()) << excluded;
  EXPECT_EQ(Counts(excluded), u"1 0 1");
}

TEST_F(NUnit, ReadsNoResultsThatAnEarlierRunLeft) {
  SetOption(u"NUnitLocation", WriteStandIn(u"nunit-console.exe"));
  std::string old = "<test-results>";
  for (int i = 0; i < 5; ++i) old += "<test-case name=\"t\" executed=\"True\" success=\"True\" time=\"1\" />";
  WriteTestFile(u"r.xml", old + "</test-results>");
  TTestRun run(u"nunit.run ProjectFile=a.nunit XMLOutputFile=r.xml NoLogo=true Fixture=\"A B\"");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(Counts(run), u"0 0 0");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"a.nunit") + u"][/fixture=A B][/xml=" + TestPath(u"r.xml") + u"][/nologo]"));
}

TEST_F(NUnit, TellsTheCIServerWhereTheResultsAre) {
  SetOption(u"NUnitLocation", WriteStandIn(u"nunit-console.exe"));
  // Must live until both runs are over, as its end shuts the context down.
  const TolvaneBuild tolvane;
  TTestRun run(
      u"nunit.run ProjectFile=a.nunit XMLOutputFile=r.xml TolvaneRegisterResults=true "
      u"TolvaneFailIfTestsFail=false TolvaneVerbose=true");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"@@tolvane[importUnitTestResults type='nunit' filePatterns='" + TestPath(u"r.xml") +
                                  u"' failIfTestFails='false' failIfTestErrors='true' quiet='false' verbose='true']"));

  // The stand-in says which file it was given.
  SetOption(u"NUnitLocation", WriteStandIn(u"keep.exe", "for a; do case $a in /xml=*) printf %s \"${a#/xml=}\" > '" +
                                                            ToUtf8(TestPath(u"given")) + "';; esac; done"));
  TTestRun temporary(u"nunit.run ProjectFile=a.nunit TolvaneRegisterResults=true");
  EXPECT_TRUE(temporary.Build()) << temporary;
  EXPECT_THAT(temporary.Warnings(),
              ElementsAre(u"Action using temporary file for results, cannot register with Tolvane CI"));
  EXPECT_THAT(temporary.Log(), Not(Contains(HasText(u"@@tolvane"))));
  const std::string given = ReadTestFile(u"given");
  EXPECT_THAT(given, HasSubstr("CZN"));
  EXPECT_FALSE(Os::FileExists(FromUtf8(given))) << given;
}

TEST_F(NUnit, CountsASkippedTestOfVersion3AsNotRun) {
  const std::string results = R"(<test-run start-time="2026-01-02 03:04:05">
    <test-case name="a" runstate="Runnable" result="Passed" duration="0.25" />
    <test-case name="b" runstate="Runnable" result="Skipped" />
    <test-case name="c" runstate="Ignored" result="Skipped" /></test-run>)";
  // The script writes to its second argument without "--result=", so the action must pass that
  // switch right after the project. The quoted EOF keeps the shell from changing the XML.
  SetOption(u"NUnit30Location",
            WriteStandIn(u"nunit3-console.exe", "cat > \"${2#--result=}\" <<'EOF'\n" + results + "\nEOF"));
  TTestRun run(u"nunit.run ProjectFile=a.nunit NUnitVersion=Version30 XMLOutputFile=r.xml");
  EXPECT_TRUE(run.Build()) << run;
  // Both skipped tests count as not run, whether their runstate is Runnable or Ignored.
  EXPECT_EQ(Counts(run), u"1 0 2");
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[" + TestPath(u"a.nunit") + u"][--result=" + TestPath(u"r.xml") +
                                          u"][--shadowcopy][--trace=Verbose]"));

  // The only test is ignored, so nothing has run, and FailIfNoTests must fail the build.
  SetOption(u"NUnit30Location", WriteStandIn(u"nunit3-console.exe",
                                             "echo '<test-run><test-case runstate=\"Ignored\" /></test-run>' > "
                                             "\"${2#--result=}\""));
  EXPECT_FALSE(
      TTestRun(u"nunit.run ProjectFile=a.nunit NUnitVersion=Version30 XMLOutputFile=r.xml FailIfNoTests=true").Build());
}

TEST_F(NUnit, BuildsEachVersionsSwitches) {
  SetOption(u"NUnitLocation", WriteStandIn(u"nunit-console.exe"));
  SetOption(u"NUnit30Location", WriteStandIn(u"nunit3-console.exe"));
  // One outline serves both versions, and each takes from it only what it knows. The older runner
  // gets the category, /xmlConsole and /nothread but not the where expression; version 3 gets the
  // expression and none of those. The transform is a switch of its own in the first and part of
  // --result in the second. NoShadow adds /noshadow there, but here it leaves out --shadowcopy.
  const StringView common =
      u"nunit.run UseProjectFile=false Assemblies=\"a.dll\\nb.dll\" XMLOutputFile=r.xml TransformFile=t.xslt "
      u"ProjectConfig=Debug NoShadow=true SetFrameworkVer=true FrameworkVer=v4.0 CategoryMaskType=Exclude "
      u"CategoryMask=Slow WhereExpression=\"cat == Fast\" NoThread=true XMLToConsole=true";
  Succeeds(common);
  const String a = TestPath(u"a.dll"), b = TestPath(u"b.dll"), r = TestPath(u"r.xml"), t = TestPath(u"t.xslt");
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[" + a + u"][" + b + u"][/framework:net-4.0][/xml=" + r + u"][/transform=" +
                                          t + u"][/config=Debug][/xmlConsole][/nothread][/noshadow][/Exclude:Slow]"));
  Succeeds(common + u" NUnitVersion=Version30");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + a + u"][" + b + u"][--framework:net-4.0][--result=" + r + u";transform=" + t +
                   u"][--config=Debug][--where=cat == Fast][--trace=Verbose]"));
}

TEST_F(NUnit, ValidationNamesTheMissingRunner) {
  TTestRun run(u"nunit.run NUnitVersion=Version30");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  // The first entry spans two lines of text, and it names NUnit30Location because the outline asks
  // for version 3.
  EXPECT_THAT(
      errors->GetValidationErrors(0)->GetErrors().Lines(),
      ElementsAre(u"NUnit Options=Path to nunit-console.exe not defined for [NUnit 3.0]\r\nSet NUnit30Location in "
                  u"the section [NUnit] of " +
                      Os::GetProductIniFileName(),
                  u"Project File=Project file has not been set"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
