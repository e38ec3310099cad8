#include "Core/UnitTestReport.h"

#include <cmath>

#include "Core/TolvaneContext.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

StringView Flag(bool value) { return value ? u"true" : u"false"; }

String ImportLine(const TUnitTestReport& report) {
  const TTolvaneImport& import = report.Import;
  return u"@@tolvane[importUnitTestResults type='" + report.Kind + u"' filePatterns='" + report.ResultFile +
         u"' failIfTestFails='" + Flag(import.FailIfTestsFail) + u"' failIfTestErrors='" +
         Flag(import.FailIfTestsError) + u"' quiet='" + Flag(import.Quiet) + u"' verbose='" + Flag(import.Verbose) +
         u"']";
}

}  // namespace

void RegisterUnitTestResults(TCZAction& action, const TUnitTestReport& report) {
  if (!report.Import.Register || !TolvaneContext()->GetIsRunningUnderTolvane()) return;
  if (report.IsTemporary)
    action.SendMessage(u"Action using temporary file for results, cannot register with Tolvane CI",
                       TStatusTag::Warning);
  else
    action.SendMessage(ImportLine(report), TStatusTag::Information);
}

TCZUnitTestRun ReportUnitTestResults(TCZAction& action, TCZArrayOfNUnitTestResult results, StringView name,
                                     const TUnitTestReport& report) {
  RegisterUnitTestResults(action, report);
  TCZUnitTestRun run = GetResultsTotal(std::move(results), name);
  constexpr StringView Category = u"Unit_Tests";
  action.SendMetricString(Category, u"Test_Results", run.AsXmlString(), TMetricKind::Series);
  action.SendMetricString(Category, u"Test_Run_Name", run.Name, TMetricKind::Series);
  const std::pair<StringView, double> counts[] = {{u"Tests_Successful", run.TotalPassed},
                                                  {u"Tests_Failed", run.TotalFailed},
                                                  {u"Tests_Not_Run", run.TotalNotRun},
                                                  {u"Tests_Run_Time", run.TotalDuration}};
  for (const auto& [metric, value] : counts)
    action.SendMetricInt(Category, metric, static_cast<int>(std::llround(value)), TMetricKind::Series);
  return run;
}

}  // namespace Norvik::Core
