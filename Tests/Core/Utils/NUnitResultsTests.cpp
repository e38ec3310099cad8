/*
 * Writes small NUnit result files and checks the list of test results that is read from them. The
 * reader is chosen by a version that the caller passes or, without one, by the root element. As
 * the files give durations but no start for a single test, the tests are laid end to end from the
 * start of the run, and much of what is checked here is that chain of times. GetResultsTotal then
 * turns the list into counts.
 */
#include "Core/Utils/NUnitResults.h"
#include "Support/Sandbox.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TNUnitVersion;

constexpr std::string_view Results26 = R"(<?xml version="1.0"?>
<test-results name="Sample.dll" date="2026-01-02" time="03:04:05">
  <test-suite name="Sample"><results>
    <test-case name="Sample.Passes" executed="True" success="True" time="0.5" />
    <test-case name="Sample.Fails" executed="True" success="False" time="0.0015">
      <failure><message><![CDATA[  broken  ]]></message><stack-trace><![CDATA[
at Sample.Fails ()
]]></stack-trace></failure>
    </test-case>
    <test-case name="Sample.Waits" executed="False" success="False" time="9"><reason><message>later</message></reason></test-case>
    <test-case name="Sample.Odd" executed="True" success="True" time="soon" />
  </results></test-suite>
</test-results>)";

TDateTime At(int second, int milliSecond = 0) {
  return EncodeDateTime(
      {.Year = 2026, .Month = 1, .Day = 2, .Hour = 3, .Minute = 4, .Second = second, .MilliSecond = milliSecond});
}

TEST(NUnitResults, ReadsTheTestsOfVersion26OneAfterAnother) {
  const String file = WriteTestFile(u"r.xml", Results26);
  // An empty start time means that the date and time of the file are used. The end of this test
  // passes a start of its own, which takes their place.
  const TCZArrayOfNUnitTestResult results = TNUnitUtils::LoadNUnitResultsFile(Version26, file, {});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[0].Executed && results[0].Result);
  EXPECT_EQ(results[0].Time, 500);
  EXPECT_EQ(results[0].StartTime, At(5));
  EXPECT_EQ(results[0].EndTime, At(5, 500));
  EXPECT_EQ(results[1].Name, u"Sample.Fails");
  EXPECT_FALSE(results[1].Result);
  // 0.0015 seconds are 1.5 milliseconds, rounded to 2.
  EXPECT_EQ(results[1].Time, 2);
  EXPECT_EQ(results[1].StartTime, At(5, 500));
  EXPECT_EQ(results[1].Message, u"broken");
  EXPECT_EQ(results[1].StackTrace, u"at Sample.Fails ()");
  // A test that did not run keeps its name alone.
  EXPECT_FALSE(results[2].Executed);
  EXPECT_EQ(results[2].Time, 0);
  EXPECT_EQ(results[2].Message, u"");
  // A time that is not a number counts as 0. The start is 5.000 + 0.500 + 0.002 seconds: the test
  // that did not run adds nothing, although its time says 9.
  EXPECT_EQ(results[3].Time, 0);
  EXPECT_EQ(results[3].StartTime, At(5, 502));

  const TDateTime start = At(30);
  EXPECT_EQ(TNUnitUtils::LoadNUnitResultsFile(Version26, file, start)[0].StartTime, start);
}

TEST(NUnitResults, TimesLongerThanTheCalendarAreCutToIt) {
  const String file = WriteTestFile(u"r.xml", R"(<test-results date="2026-01-02" time="03:04:05">
    <test-case name="a" executed="True" success="True" time="1e300" />
    <test-case name="b" executed="True" success="True" time="1e300" />
    <test-case name="c" executed="True" success="True" time="-1e300" /></test-results>)");
  const TCZArrayOfNUnitTestResult results = TNUnitUtils::LoadNUnitResultsFile(Version26, file, {});
  ASSERT_EQ(results.size(), 3u);
  // The limit is 3,660,000 days of 86,400,000 milliseconds, or 316,224,000,000,000, which needs
  // the 64-bit start of the product. 1e300 would not fit any integer type here, so it has to be
  // cut before it is converted.
  const int64_t longest = int64_t{10'000} * 366 * MSecsPerDay;
  EXPECT_EQ(results[0].Time, longest);
  EXPECT_EQ(results[2].Time, -longest);
  EXPECT_EQ(results[1].StartTime, results[0].EndTime);
  // The first test already runs past the year 9999, so the second can only end at the last moment
  // of the calendar. From there the negative time leads back before the year 1, and the end is cut
  // to the first day. Time itself keeps its own limit, so it need not equal the end minus the
  // start.
  EXPECT_EQ(results[1].EndTime, EncodeDateTime({9999, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(results[2].EndTime, EncodeDateTime({1, 1, 1}));
}

TEST(NUnitResults, ReadsVersion3AndCountsASkippedTestAsNotRun) {
  const String file = WriteTestFile(u"r.xml", R"(<test-run start-time="2026-01-02 03:04:05">
    <test-case name="a" runstate="Runnable" result="Passed" duration="0.25" />
    <test-case name="b" runstate="Runnable" result="Failed" duration="1"><failure><message>no</message></failure></test-case>
    <test-case name="c" runstate="Runnable" result="Skipped" />
    <test-case name="d" runstate="Ignored" result="Skipped" /></test-run>)");
  // The result decides and not the runstate: "c" is Runnable but Skipped, and counts as not run
  // together with "d".
  const TCZUnitTestRun run = GetResultsTotal(TNUnitUtils::LoadNUnitResultsFile(file), u"run");
  EXPECT_EQ(run.TotalPassed, 1);
  EXPECT_EQ(run.TotalFailed, 1);
  EXPECT_EQ(run.TotalNotRun, 2);
  EXPECT_EQ(run.Results[1].Message, u"no");
  // The first test took 0.25 seconds, so the second starts 250 milliseconds after the run.
  EXPECT_EQ(run.Results[1].StartTime, At(5, 250));
}

TEST(NUnitResults, ChoosesTheReaderByTheRootElement) {
  EXPECT_EQ(TNUnitUtils::LoadNUnitResultsFile(WriteTestFile(u"r.xml", Results26)).size(), 4u);
  EXPECT_RAISES(EUnitTestResults, TNUnitUtils::LoadNUnitResultsFile(WriteTestFile(u"other.xml", "<test-result />")),
                u"The root node in the NUnit file is not either \"test-result\" or \"test-run\" for NUnit "
                u"version 2.6 or 3.0 respectively.");
  // What is no result file at all gives no tests.
  for (const StringView name : {u"missing.xml", u"broken.xml", u"empty.xml"}) {
    // missing.xml is never written, broken.xml ends inside a tag and empty.xml has no bytes. All
    // three must give an empty list and no exception, with the version chosen by the file or by
    // the caller.
    if (name != u"missing.xml") WriteTestFile(name, name == u"broken.xml" ? "<test-results><test-case" : "");
    EXPECT_TRUE(TNUnitUtils::LoadNUnitResultsFile(TestPath(name)).empty()) << ToUtf8(name);
    EXPECT_TRUE(TNUnitUtils::LoadNUnitResultsFile(Version30, TestPath(name), {}).empty()) << ToUtf8(name);
  }
  // r.xml was written above with good results, so the version alone causes this error.
  EXPECT_RAISES(EUnitTestResults,
                TNUnitUtils::LoadNUnitResultsFile(static_cast<TNUnitVersion>(2), TestPath(u"r.xml"), {}),
                u"Invalid NUnit version was passed to LoadNUnitResultsFile.");
}

}  // namespace
}  // namespace Norvik::Core
