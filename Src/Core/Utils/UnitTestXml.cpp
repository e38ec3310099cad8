/*
 * Counts a list of test results into a run, and writes results and runs as XML text. The run's XML
 * is built by joining that of its results, in their order.
 */
#include "Core/Utils/UnitTestXml.h"

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

String BooleanText(bool value) { return LowerCase(BoolToStr(value)); }
// The quoted characters are literals, and minutes are "nn" because "mm" is the month. A moment
// comes out as 2020-01-02T03:04:05.006.
String MomentText(TDateTime value) { return FormatDateTime(uR"(yyyy"-"mm"-"dd"T"hh":"nn":"ss"."zzz)", value); }
// Text placed in a CDATA section needs its own escaping, since "]]>" within it would end the
// section early.
String CDataText(StringView text) { return Xml::EscapeForXML(text, Xml::TEscape::CData); }

}  // namespace

String TCZUnitTestResult::AsXmlString() const {
  return Format(
      uR"(<CZUnitTestResult Name="%s" Executed="%s" Result="%s" Time="%s" StartTime="%s" EndTime="%s">)"
      u" <Message><![CDATA[%s]]></Message> <StackTrace><![CDATA[%s]]></StackTrace></CZUnitTestResult>",
      Xml::EscapeForXML(Name), BooleanText(Executed), BooleanText(Result), IntToStr(Time), MomentText(StartTime),
      MomentText(EndTime), CDataText(Message), CDataText(StackTrace));
}

String TCZUnitTestRun::AsXmlString() const {
  String xml = Format(
      uR"(<CZUnitTestRun Name="%s" TotalRun="%d" TotalNotRun="%d" TotalPassed="%d" TotalFailed="%d")"
      uR"( TotalDuration="%g"><Results>)",
      Xml::EscapeForXML(Name), TotalRun, TotalNotRun, TotalPassed, TotalFailed, TotalDuration);
  for (const TCZUnitTestResult& result : Results) xml += result.AsXmlString();
  return xml + u"</Results></CZUnitTestRun>";
}

TCZUnitTestRun GetResultsTotal(TCZArrayOfNUnitTestResult results, StringView name) {
  TCZUnitTestRun run{.Results = std::move(results), .Name = String(name)};
  for (const TCZUnitTestResult& result : run.Results) {
    ++run.TotalRun;
    // Each result raises exactly one of these three counters. A pass of 250, a failure of 500 and
    // a test that did not run give `TotalRun` 3, one in each counter and a `TotalDuration` of 750.
    ++(!result.Executed ? run.TotalNotRun : result.Result ? run.TotalPassed : run.TotalFailed);
    if (result.Executed) run.TotalDuration += static_cast<double>(result.Time);
  }
  return run;
}

}  // namespace Norvik::Core
