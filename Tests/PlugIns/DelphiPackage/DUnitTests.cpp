/*
 * Builds the "dunit.run" and "dunitx.run" actions against a shell script that stands in for a test
 * program, and checks the errors, variables, properties, metrics and log messages that come out.
 * TestProgram lays down the script together with a prepared report and an exit code; the action
 * then starts it, and Property and Metrics read the results back from the finished run. The script
 * copies its report when it runs, so TestProgram has to be called before Build, and calling it
 * again changes what the next Build of an existing run meets.
 */
#include <map>

#include "Core/TolvaneContext.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Two passed, one failed with a message, one not run, and one whose time has the other decimal separator.
constexpr std::string_view Report = R"(<?xml version="1.0" encoding="utf-8"?>
<test-results name="Tests" total="4"><test-suite name="A"><results>
<test-case name="A.Passes" executed="True" success="True" time="0.250" />
<test-case name="A.Fails" executed="True" success="False" time="1.5">
  <failure><message> broken </message><stack-trace> at A.Fails </stack-trace></failure></test-case>
<test-case name="A.Waits" executed="False" success="Nonsense" time="9" />
<test-case name="A.Comma" executed="True" success="True" time="0,5" />
</results></test-suite></test-results>
)";

/// The "Unit_Tests" metrics that the run sent, by name.
std::map<String, String> Metrics(const TTestRun& run) {
  std::map<String, String> metrics;
  // A metric with an empty StringValue is taken for a number, so a count of nothing reads as "0",
  // while a metric that was not sent reads as an empty string. A later message of the same name
  // replaces an earlier one.
  for (const auto& metric : run.Records<TCoreMetricsDataMessage>())
    if (metric.Category == u"Unit_Tests")
      metrics[metric.Name] = metric.StringValue.empty() ? IntToStr(metric.IntValue) : metric.StringValue;
  return metrics;
}

// Goes through the type information of the action, so a property is found by its published name
// and a number comes back as text, ready to be joined and compared.
String Property(const TTestRun& run, StringView name) {
  TCZAction& action = run.Action();
  return action.ClassType().GetProperty(name).GetValue(action).AsString();
}

class DUnit : public TDelphiTest {
 protected:
  /// "bin/Tests.exe": a test program that writes `report` (nothing when empty) where its arguments say, then exits
  /// with `exitCode`.
  static void TestProgram(std::string_view report, int exitCode) {
    // The report goes through a file of its own, so its quotes and line breaks need no escaping
    // inside the script.
    WriteTestFile(u"prepared.xml", std::string(report));
    // The loop leaves the last argument in r, without "--xml:" where it has that prefix. One
    // script so serves both actions: "dunitx.run" passes "--xml:" and the path, "dunit.run" the
    // bare path.
    std::string script = "for a; do case \"$a\" in --xml:*) r=\"${a#--xml:}\";; *) r=\"$a\";; esac; done\n";
    if (!report.empty()) script += "cp '" + ToUtf8(TestPath(u"prepared.xml")) + "' \"$r\"\n";
    WriteStandIn(u"bin/Tests.exe", script + "exit " + std::to_string(exitCode) + "\n");
  }
};

TEST_F(DUnit, DUnitXReadsTheReportOfARunThatEndedWithFailuresAndFailsThroughThem) {
  TestProgram(Report, 1);
  TTestRun run(
      u"var P\nvar F\nvar T\n"
      u"dunitx.run TestExecutable=bin/Tests.exe XMLReportFile=\"out dir/r.xml\" PassedVariableName=P "
      u"FailedVariableName=F TestTimeVariable=T");
  // The script's cp makes no folder, so this one must exist before Build. The space in its name
  // tests that the path arrives as one argument.
  Sh("mkdir -p 'out dir'");
  EXPECT_FALSE(run.Build());
  // The exit code 1 adds no error of its own here: the report has test cases, and the failure is
  // told through them.
  EXPECT_THAT(run.Errors(), ElementsAre(u"Fail if Failures is set and 1 tests failed"));
  // The program starts in its own folder: it is given the report's full name.
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[--xml:" + TestPath(u"out dir/r.xml") + u"]"));
  // The time is 250 ms + 1500 ms = 1750 ms. The "0,5" adds nothing but its test still counts as
  // passed, and the 9 seconds of the test that did not run are left out.
  EXPECT_EQ(run[u"P"] + u" " + run[u"F"] + u" " + run[u"T"], u"2 1 1750");
  // TestsRun takes in the two that passed and the one that failed; the one not run is counted
  // apart, which makes up the four cases of the report.
  EXPECT_EQ(Property(run, u"TestsRun") + u" " + Property(run, u"TestsPassed") + u" " + Property(run, u"TestsNotRun") +
                u" " + Property(run, u"TestTimeMS"),
            u"3 2 1 1750");
  std::map<String, String> metrics = Metrics(run);
  EXPECT_EQ(metrics[u"Tests_Successful"] + u" " + metrics[u"Tests_Failed"] + u" " + metrics[u"Tests_Not_Run"] + u" " +
                metrics[u"Tests_Run_Time"],
            u"2 1 1 1750");
  EXPECT_EQ(metrics[u"Test_Run_Name"], u"DUnitX [ Tests.exe ]");
  EXPECT_THAT(ToUtf8(metrics[u"Test_Results"]), HasSubstr("broken"));

  // The program still ends with 1, so this also shows that "dunitx.run" lets that exit code pass
  // once failures are allowed.
  TTestRun lenient(u"dunitx.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml FailIfTestFailures=false");
  EXPECT_TRUE(lenient.Build()) << lenient;
}

TEST_F(DUnit, ARunLongerThanTheTimeCanHoldGivesTheLongestItCan) {
  TestProgram(R"(<test-results><test-suite name="A"><results>
<test-case name="A.Slow" executed="True" success="True" time="3000000" />
<test-case name="A.Slower" executed="True" success="True" time="4000000" />
</results></test-suite></test-results>)",
              0);
  TTestRun run(u"dunitx.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
  EXPECT_TRUE(run.Build()) << run;
  // The first test alone takes 3,000,000,000 ms, which is beyond a signed 32-bit number, and the
  // second would bring the sum to 7,000,000,000. The total stops at the largest value instead of
  // wrapping to a negative one.
  EXPECT_EQ(Property(run, u"TestTimeMS"), u"2147483647");
}

TEST_F(DUnit, AReportBehindEmptyReferencesIsRefusedAndAnOlderOneKept) {
  TestProgram(Report, 0);
  WriteTestFile(u"r.xml", "older");
  // Out is declared without a value, so what is left of the path climbs out of the folder it seems
  // to name.
  TTestRun run(u"var Out\ndunitx.run TestExecutable=bin/Tests.exe XMLReportFile=%Out%../test/r.xml");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(),
              Contains(LeadRefusal(u"The path \"%Out%../test/r.xml\" starts with %Out%, which is empty, so nothing "
                                   u"was written to \"../test/r.xml\".",
                                   u"%Out%", u"../test/r.xml")));
  EXPECT_EQ(ReadTestFile(u"r.xml"), "older");
  EXPECT_FALSE(TestPathExists(u"args"));
}

TEST_F(DUnit, EachFrameworkFailsOnTheExitCodesOfAnIncompleteRun) {
  struct TCase {
    StringView Action;
    std::string_view Report;
    int ExitCode;
    StringView Error;
  };
  constexpr std::string_view Empty = "<test-results />";
  // The same exit code 1 is an error for "dunit.run" even with a full report, but for "dunitx.run"
  // just when the report has no test case to explain it.
  const TCase cases[] = {
      {u"dunit.run", Report, 1, u"Test executable returned non Zero [1]"},
      {u"dunitx.run", Report, 2, u"Test executable returned exit code [2]"},
      // A report with no test case cannot tell a failed run from a good one.
      {u"dunitx.run", Empty, 1, u"Test executable returned exit code [1]"},
  };
  for (const TCase& test : cases) {
    TestProgram(test.Report, test.ExitCode);
    TTestRun run(test.Action + u" TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
    EXPECT_FALSE(run.Build()) << ToUtf8(test.Error);
    EXPECT_THAT(run.Errors(), ElementsAre(test.Error));
  }
  // The report is read only after a complete run.
  TestProgram(Report, 1);
  TTestRun dunit(u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
  EXPECT_FALSE(dunit.Build());
  EXPECT_THAT(Metrics(dunit), IsEmpty());
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[" + TestPath(u"r.xml") + u"]"));

  // A run that ends early leaves no counts of the one before.
  TestProgram(Report, 0);
  // FailIfTestFailures=false forgives failed tests, not the exit code, so the second Build of this
  // same run fails. Its counts must be cleared by then, or the 2 of the first Build would still
  // show.
  TTestRun again(u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml FailIfTestFailures=false");
  EXPECT_TRUE(again.Build()) << again;
  EXPECT_EQ(Property(again, u"TestsPassed"), u"2");
  TestProgram(Report, 1);
  EXPECT_FALSE(again.Build());
  EXPECT_EQ(Property(again, u"TestsPassed"), u"0");

  TestProgram(Empty, 0);
  TTestRun none(u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
  EXPECT_TRUE(none.Build()) << none;
  EXPECT_EQ(Metrics(none)[u"Tests_Successful"], u"0");
}

TEST_F(DUnit, NeverReadsAStaleOrBrokenReport) {
  WriteTestFile(u"r.xml", std::string(Report));
  // The program ends well but writes nothing, while a full report from before lies at the path.
  // "Not found" shows that the old file was gone by the time the report was looked for.
  TestProgram({}, 0);
  TTestRun stale(u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
  EXPECT_FALSE(stale.Build());
  EXPECT_THAT(stale.Errors(), ElementsAre(u"Report File : [" + TestPath(u"r.xml") + u"] not found."));
  EXPECT_EQ(Property(stale, u"TestsRun"), u"0");

  TestProgram("<test-results><test-case", 0);
  TTestRun broken(u"dunit.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml");
  EXPECT_FALSE(broken.Build());
  ASSERT_THAT(broken.Errors(), Not(IsEmpty()));
  // The first error alone is compared, as others may follow it.
  EXPECT_EQ(broken.Errors().front(), u"Error loading report file : " + TestPath(u"r.xml"));

  TTestRun missing(u"dunit.run TestExecutable=bin/None.exe XMLReportFile=r.xml");
  EXPECT_FALSE(missing.Build());
  EXPECT_THAT(missing.Errors(), Contains(u"File : [" + TestPath(u"bin/None.exe") + u"] - does not exist"));
}

TEST_F(DUnit, TellsTheCIServerOfTheReportWhateverTheExitCode) {
  TestProgram(Report, 3);
  const StringView outline =
      u"dunitx.run TestExecutable=bin/Tests.exe XMLReportFile=r.xml TolvaneRegisterResults=true "
      u"TolvaneVerbose=true XMLLoggerType=JUnit";
  TTestRun outside(outline);
  EXPECT_FALSE(outside.Build());
  EXPECT_THAT(outside.Log(), Not(Contains(HasText(u"@@tolvane"))));

  // The context is shared by whatever runs after it is loaded, so the run outside the server comes
  // first, and the context is shut down straight after the second Build.
  EXPECT_TRUE(TolvaneContext()->LoadFromFile(WriteTestFile(
      u"context.xml", R"(<context context-major-version="2"><variables autoLoadVariables="false" /></context>)")));
  TTestRun inside(outline);
  EXPECT_FALSE(inside.Build());
  ShutDownTolvaneContext();
  // The message is sent although exit code 3 fails the build, and "JUnit" is written in lower case
  // as the type.
  EXPECT_THAT(inside.Log(),
              Contains(u"@@tolvane[importUnitTestResults type='junit' filePatterns='" + TestPath(u"r.xml") +
                       u"' failIfTestFails='false' failIfTestErrors='false' quiet='false' verbose='true']"));
  EXPECT_THAT(inside.Errors(), ElementsAre(u"Test executable returned exit code [3]"));
}

TEST_F(DUnit, ValidationNamesEachBlankProperty) {
  for (const auto& [action, text] :
       {std::pair<StringView, StringView>{u"dunit.run", u"DUnit"}, {u"dunitx.run", u"DUnitX"}}) {
    // The outline names the action and nothing else, which leaves both properties blank. Both
    // messages are then found in the one entry at index 0.
    TTestRun run(action);
    const auto errors = New<TCZActionValidateErrorList>();
    ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
    EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
                ElementsAre(u"TestExecutable=Please specify a " + String(text) + u" test executable",
                            u"XMLReportFile=Please specify the XML Report File"));
  }
}

}  // namespace
}  // namespace Norvik::DelphiPackage
