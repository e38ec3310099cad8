#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

/// What the CI server is told of the report, enabled while the results are to be registered with it.
void TolvaneOptions(TPageBuilder& page) {
  Ui::TCheck& registers = page.Check(u"Register Test results with Tolvane CI", u"TolvaneRegisterResults");
  page.Label(u"The  options below only apply when Corzelle is being run from Tolvane CI").Enabled = false;
  Ui::TGroup& options = page.Group({}, [&] {
    page.Row([&] {
      page.Check(u"Fail CI Action if tests fail", u"TolvaneFailIfTestsFail");
      page.Check(u"Fail CI Action if tests error", u"TolvaneFailIfTestsError");
    });
    page.Row([&] {
      page.Check(u"Quiet", u"TolvaneQuiet");
      page.Check(u"Verbose", u"TolvaneVerbose");
    });
    page.Choice(u"Logger Type :", u"XMLLoggerType", {u"nunit", u"junit"});
  });
  page.EnabledWhen(options, registers);
}

void UnitTestPage(TPageBuilder& page, StringView name) {
  page.Name(name);
  page.File(u"Test executable :", u"TestExecutable", {.Title = u"Select File", .Filter = u"Exe Files(*.exe)|*.exe"});
  page.File(u"Report file :", u"XMLReportFile", {.Title = u"Select File", .Filter = u"Report Files(*.xml)|*.xml"});
  page.Check(u"Fail action if tests fails", u"FailIfTestFailures");
  page.Variable(u"Store passed count in variable :", u"PassedVariableName");
  page.Variable(u"Store failed count in variable :", u"FailedVariableName");
  page.Variable(u"Store test time in variable :", u"TestTimeVariable");
  TolvaneOptions(page);
  page.Note(
      u"The test executable must be built as a console application that uses an XML test runner unit, which writes "
      u"the report file. The report file is passed to the test executable as its first command line parameter.");
}

}  // namespace

void DUnitFrame(TPageBuilder& page) { UnitTestPage(page, u"Unit Test Project"); }
void DUnitXFrame(TPageBuilder& page) { UnitTestPage(page, u"DUnitX Project"); }

}  // namespace Norvik::DelphiPackage
