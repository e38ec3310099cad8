/*
 * Checks small services of the core one by one: a stack that refuses names it already holds, a
 * list of validation errors, the XML of a unit test run, the global error reporter, bitmaps as hex
 * text and the timeout monitor. The tests do not build on each other. Two of them touch state
 * beyond their own objects: the reporter is global and has to be removed again, and the monitor
 * gets its time from a test clock that must exist before it.
 */
#include "Core/Utils/AntiRecursionStack.h"
#include "Core/Utils/Bitmap.h"
#include "Core/Utils/Diagnostics.h"
#include "Core/Utils/TimeoutMonitor.h"
#include "Core/Utils/UnitTestXml.h"
#include "Core/Utils/ValidationErrors.h"
#include "Support/Test.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;

TEST(AntiRecursionStack, RefusesANameInAnyCase) {
  const auto stack = New<TCZAntiRecursionStack>();
  EXPECT_TRUE(stack->Push(u"Outer") && stack->Push(u"Inner"));
  EXPECT_FALSE(stack->Push(u"OUTER"));
  // A braced list is evaluated from left to right, so the pops happen in the order written. The
  // refused name has left nothing on the stack, and a pop from the empty stack gives empty text.
  EXPECT_THAT((std::vector{stack->Pop(), stack->Pop(), stack->Pop()}), ElementsAre(u"Inner", u"Outer", u""));
}

TEST(ValidationErrors, ARecordKeepsTheTargetThatItWasAddedUnder) {
  const auto list = New<TCZActionValidateErrorList>();
  list->SetActionList(u"1", u"Build");
  const auto first = list->AddActionValidationError(u"a", u"Copy", 3);
  first->AddError(u"Source", u"is empty");
  first->AddError(u"Tool", u"not found", u"Tools");
  list->SetActionList(u"2", u"Test");
  list->AddActionValidationError(u"b", u"Run", 4);

  EXPECT_EQ(first->ActionListName, u"Build");
  // The option of the second error is not part of its line and is read by index instead.
  EXPECT_THAT(first->GetErrors().Lines(), ElementsAre(u"Source=is empty", u"Tool=not found"));
  EXPECT_EQ(first->GetErrorOption(1), u"Tools");
  list->Remove(first);
  // Removing the first record moves the second to index 0. An index past the end gives null.
  EXPECT_EQ(list->GetValidationErrors(0)->ActionListName, u"Test");
  EXPECT_FALSE(list->GetValidationErrors(1));
}

TEST(UnitTestXml, CountsTheTotalsAndStaysWellFormed) {
  const TDateTime start = EncodeDateTime({2024, 3, 7, 14, 5, 9, 42});
  // The first result would break the XML if it were copied as it is: its message could end the
  // CDATA section early and holds a character that XML 1.0 forbids. The third did not run, so its
  // 99 is left out of the total: 1234560 + 7 = 1234567.
  const TCZArrayOfNUnitTestResult results = {{false, true, u"a\"b", u"x]]]>\x01", u"<at>", 1234560, start, start},
                                             {.Result = true, .Executed = true, .Time = 7},
                                             {.Result = true, .Time = 99}};
  const String xml = GetResultsTotal(results, u"R&D").AsXmlString();
  EXPECT_THAT(
      xml, BeginsWith(uR"(<CZUnitTestRun Name="R&amp;D" TotalRun="3" TotalNotRun="1" TotalPassed="1" TotalFailed="1" )"
                      uR"(TotalDuration="1234567"><Results><CZUnitTestResult Name="a&quot;b" Executed="true" )"
                      uR"(Result="false" Time="1234560" StartTime="2024-03-07T14:05:09.042" )"
                      uR"(EndTime="2024-03-07T14:05:09.042"> <Message><![CDATA[x]> ]]></Message> )"
                      u"<StackTrace><![CDATA[<at>]]></StackTrace></CZUnitTestResult>"));
  WriteTestFile(u"run.xml", ToUtf8(xml));
  // A separate parser reads the whole document, as the comparison above covers just its beginning.
  EXPECT_EQ(Shell("xmllint --noout run.xml").Status, 0);
}

TEST(Diagnostics, OnlyTheAssignedMethodRemovesTheReporter) {
  struct THost {
    String Reported;
    void Report(StringView message) { Reported = message; }
    void Other(StringView) {}
  } host, otherHost;
  AssignGlobalErrorReportingProcedure({&host, &THost::Report});
  RemoveGlobalErrorReportingProcedure({&host, &THost::Other});
  ReportGlobalError(u"broken");
  EXPECT_EQ(host.Reported, u"broken");
  // The same method of another object removes the reporter, so the method is compared and not the
  // object. This also keeps the global reporter from pointing at the local host after the test.
  RemoveGlobalErrorReportingProcedure({&otherHost, &THost::Report});
  EXPECT_RAISES(Exception, ReportGlobalError(u"x"), u"Unable to report global error : x");
}

TEST(Bitmap, ReadsItsSizeAndRefusesOtherData) {
  const String text = u"424D3A00000000000000360000002800000001010000FEFFFFFF";
  TBitmap bitmap;
  // Lower case and a line break at the end are accepted; the text that comes back is in upper case
  // without one.
  TBitmapUtils::SetBitmapFromString(LowerCase(text) + u"\r\n", bitmap);
  EXPECT_EQ(std::pair(bitmap.Width(), bitmap.Height()), std::pair(257, 2));
  // The text is cut short, shifted by one byte, or holds characters that are not hex digits. The
  // last check shows that none of these failures changes the bitmap.
  for (const String& bad : {text.substr(0, 40), u"00" + text, u"zz" + text}) {
    EXPECT_THROW(TBitmapUtils::SetBitmapFromString(bad, bitmap), EInvalidGraphic);
  }
  EXPECT_EQ(TBitmapUtils::GetBitmapAsString(bitmap), text);
}

// Stands for a target with a limit of one hour. The event lets the test wait for the call instead
// of polling.
struct THourTarget : TWeakReferencedObject, ICZTimeoutTarget {
  Os::TEvent Expired;
  int GetTimeoutMinutes() override { return 60; }
  void TimeoutExpired() override { Expired.Set(); }
};

TEST(TimeoutMonitor, CallsItsTargetOnlyWhenTheLimitRunsOut) {
  const auto target = New<THourTarget>();
  {
    TTestClock clock;
    const TTimeoutMonitorThread monitor(target);
    // The monitor must already be waiting when the clock moves, or its hour could begin after the
    // 59 minutes. The block then destroys the monitor before the event is checked, so no late call
    // can slip in.
    clock.AwaitWaiter();
    clock.Advance(std::chrono::minutes(59));
  }
  EXPECT_FALSE(target->Expired.IsSet());

  TTestClock clock;
  const TTimeoutMonitorThread monitor(target);
  clock.AdvanceWaiter(std::chrono::minutes(60));
  target->Expired.WaitFor();
}

}  // namespace
}  // namespace Norvik::Core
