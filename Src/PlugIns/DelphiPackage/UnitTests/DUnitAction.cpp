#include <limits>

#include "Core/Actions/Destination.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Core/UnitTestReport.h"
#include "Core/Utils/NUnitResults.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DelphiPackage/Package.h"

namespace Norvik::DelphiPackage {
namespace {

/// Where the two test frameworks' programs differ.
struct TTestFramework {
  StringView NoExecutable;
  /// The highest exit code of a run that went to its end; a higher one may have written no report.
  int LastCompleteExitCode;
  /// The report file follows "--xml:" rather than standing alone as the first parameter.
  bool NamesReport;
  /// Followed by the exit code in brackets.
  StringView IncompleteRun;
};

constexpr TTestFramework DUnit{u"Please specify a DUnit test executable", 0, false,
                               u"Test executable returned non Zero ["};
constexpr TTestFramework DUnitX{u"Please specify a DUnitX test executable", 1, true,
                                u"Test executable returned exit code ["};

/// Runs a unit-test program that writes its results as an NUnit 2 report, and reports the counts as properties,
/// variables and metrics, and to the CI server.
class TCustomDUnitAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCustomDUnitAction, TCZExecuteAbstractAction)
 public:
  String TestExecutable;
  String XMLReportFile;
  bool FailIfTestFailures{true};
  String PassedVariableName;
  String FailedVariableName;
  String TestTimeVariable;
  bool TolvaneRegisterResults{false};
  bool TolvaneFailIfTestsFail{false};
  bool TolvaneFailIfTestsError{false};
  bool TolvaneQuiet{false};
  bool TolvaneVerbose{false};
  String XMLLoggerType{u"nunit"};

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s ]", GetActionName(), Os::ExtractFileName(TestExecutable));
  }

 protected:
  const TTestFramework* FFramework{&DUnit};

  bool Validate(ICZActionValidationError& error) override;
  String GetExecutable() override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  void BeforeExecute(ICommandLineBuilder& commandLine) override;
  bool InterpretResult(int exitCode) override;
  /// `InterpretResult` has said it all.
  void OnFailure(int) override {}

 private:
  /// The tests of the report, or nothing when it is missing or does not load.
  std::optional<TCZArrayOfNUnitTestResult> ReadReport();

  String FReportFile;
  /// The same, as the guard judged it.
  std::optional<Os::TGuardedPath> FReport;
  TDateTime FStarted;
  int FTestsRun{0};
  int FTestsPassed{0};
  int FTestsFailed{0};
  int FTestTimeMS{0};
  int FTestsNotRun{0};
};

using T = TCustomDUnitAction;

void TCustomDUnitAction::Describe(TClassBuilder<TCustomDUnitAction>& self) {
  CZ_PROPERTIES(self, TestExecutable, XMLReportFile);
  CZ_PROPERTY(self, FailIfTestFailures).Default(true);
  CZ_PROPERTY(self, PassedVariableName).TypeName(u"TVariableName");
  CZ_PROPERTY(self, FailedVariableName).TypeName(u"TVariableName");
  CZ_PROPERTY(self, TestTimeVariable).TypeName(u"TVariableName");
  self.Property(u"TestsRun", [](const T& action) { return action.FTestsRun; });
  self.Property(u"TestsPassed", [](const T& action) { return action.FTestsPassed; });
  self.Property(u"TestTimeMS", [](const T& action) { return action.FTestTimeMS; });
  self.Property(u"TestsNotRun", [](const T& action) { return action.FTestsNotRun; });
  CZ_PROPERTY(self, TolvaneRegisterResults).Default(false);
  CZ_PROPERTY(self, TolvaneFailIfTestsFail).Default(false);
  CZ_PROPERTY(self, TolvaneFailIfTestsError).Default(false);
  CZ_PROPERTY(self, TolvaneQuiet).Default(false);
  CZ_PROPERTY(self, TolvaneVerbose).Default(false);
  CZ_PROPERTY(self, XMLLoggerType);
}

bool TCustomDUnitAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  bool valid = true;
  if (Trim(TestExecutable).empty()) {
    error.AddError(u"TestExecutable", FFramework->NoExecutable);
    valid = false;
  }
  if (Trim(XMLReportFile).empty()) {
    error.AddError(u"XMLReportFile", u"Please specify the XML Report File");
    valid = false;
  }
  return valid;
}

String TCustomDUnitAction::GetExecutable() {
  const std::optional<String> expanded = TryExpandExpression(u"Test Executable", TestExecutable);
  if (!expanded) return {};
  const String path = Os::AbsolutePath(Trim(*expanded));
  if (Os::FileExists(path)) return path;
  SendMessage(u"File : [" + path + u"] - does not exist", Error);
  return {};
}

bool TCustomDUnitAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // An earlier run's report is deleted before the program writes it again.
  const std::optional<Os::TGuardedPath> report = TryExpandDestination(
      *this, u"XML Report File", XMLReportFile, Os::TGuardedOperation::Write, TIfBlank::Fail, TTrim::Blanks);
  if (!report) return false;
  // The program starts in its own folder and we read the report from ours: the judged path, named from the root.
  FReport = report->Absolute();
  FReportFile = FReport->Path();
  commandLine.DefValueSep = u":";
  commandLine.AddOutputArgument(FFramework->NamesReport ? u"--xml" : u"", *FReport, TQuoted::qtAutoDouble);
  return true;
}

void TCustomDUnitAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  Inherited::BeforeExecute(commandLine);
  FStarted = Now();
  FTestsRun = FTestsPassed = FTestsFailed = FTestTimeMS = FTestsNotRun = 0;
  // A report left by an earlier run must not pass for this run's when the program writes none.
  if (FReport) Os::TryDeleteFile(*FReport);
}

std::optional<TCZArrayOfNUnitTestResult> TCustomDUnitAction::ReadReport() {
  if (!Os::FileExists(FReportFile)) {
    SendMessage(u"Report File : [" + FReportFile + u"] not found.", Error);
    return std::nullopt;
  }
  std::optional<Xml::TDocument> document;
  try {
    document = Xml::TDocument::LoadFile(FReportFile, Os::ReadBounds::XmlDocument);
  } catch (const Xml::EXmlParseError& error) {
    SendMessage(u"Error loading report file : " + FReportFile, Error);
    SendMessage(error.Reason, Error);
    SendMessage(error.SourceText, Error);
    return std::nullopt;
  }
  return TNUnitUtils::ReadNUnitResults(TNUnitVersion::Version26, *document, FStarted);
}

bool TCustomDUnitAction::InterpretResult(int exitCode) {
  const String kind = LowerCase(XMLLoggerType);
  TUnitTestReport report{.Kind = kind,
                         .ResultFile = FReportFile,
                         .Import = {.Register = TolvaneRegisterResults && Os::FileExists(FReportFile),
                                    .FailIfTestsFail = TolvaneFailIfTestsFail,
                                    .FailIfTestsError = TolvaneFailIfTestsError,
                                    .Quiet = TolvaneQuiet,
                                    .Verbose = TolvaneVerbose}};
  // The server hears of the report whatever the exit code says.
  RegisterUnitTestResults(*this, report);
  report.Import.Register = false;
  if (exitCode < 0 || exitCode > FFramework->LastCompleteExitCode) {
    SendMessage(FFramework->IncompleteRun + IntToStr(exitCode) + u"]", Error);
    return false;
  }
  std::optional<TCZArrayOfNUnitTestResult> results;
  try {
    results = ReadReport();
  } catch (const Exception& error) {
    SendMessage(u"Could not interpret DUnit results: " + error.Message(), Error);
    SendMessage(u"DUnit test results file: " + FReportFile, Error);
    return false;
  }
  if (!results) return false;
  int64_t time = 0;
  for (const TCZUnitTestResult& test : *results) {
    if (!test.Executed) {
      ++FTestsNotRun;
      continue;
    }
    ++(test.Result ? FTestsPassed : FTestsFailed);
    // Each time is at most 10,000 years, so the sum stays far inside its type; the published whole holds less.
    time += test.Time;
  }
  FTestTimeMS = static_cast<int>(std::min<int64_t>(time, std::numeric_limits<int>::max()));
  FTestsRun = FTestsPassed + FTestsFailed;
  ReportUnitTestResults(*this, std::move(*results), ExpandExpression(GetDescription(), TExpandErrors::Ignore), report);
  for (const auto& [name, value] : {std::pair<StringView, int>{PassedVariableName, FTestsPassed},
                                    {FailedVariableName, FTestsFailed},
                                    {TestTimeVariable, FTestTimeMS}})
    if (!Trim(name).empty()) SetVariable(Trim(name), Variant(value));
  // A complete DUnitX run ends with 1 when a test failed; with a report that lists no test, 1 is all there is to go by.
  if (FailIfTestFailures && exitCode != 0 && FTestsFailed == 0) {
    SendMessage(FFramework->IncompleteRun + IntToStr(exitCode) + u"]", Error);
    return false;
  }
  if (FailIfTestFailures && FTestsFailed > 0) {
    SendMessage(Format(u"Fail if Failures is set and %d tests failed", FTestsFailed), Error);
    return false;
  }
  return true;
}

class TDUnitAction final : public TCustomDUnitAction {
  CZ_CLASS(TDUnitAction, TCustomDUnitAction)
};

void TDUnitAction::Describe(TClassBuilder<TDUnitAction>& self) {
  self.StoredAs(u"action.dunit.run").Action({.Name = u"DUnit"});
}

class TDUnitXAction final : public TCustomDUnitAction {
  CZ_CLASS(TDUnitXAction, TCustomDUnitAction)
 public:
  TDUnitXAction() { FFramework = &DUnitX; }
};

void TDUnitXAction::Describe(TClassBuilder<TDUnitXAction>& self) {
  self.StoredAs(u"action.dunitx.run").Action({.Name = u"DUnitX"});
}

}  // namespace

const TClassInfo& DUnitAction() { return TDUnitAction::Class(); }
const TClassInfo& DUnitXAction() { return TDUnitXAction::Class(); }

}  // namespace Norvik::DelphiPackage
