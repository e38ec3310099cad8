#pragma once

// How a unit-test action hands its results on: as metrics of the build, and to the Tolvane CI server, which imports the
// result file itself.

#include "Core/Actions/Action.h"
#include "Core/Utils/UnitTestXml.h"

namespace Norvik::Core {

/// What the CI server is asked to do with a result file.
struct TTolvaneImport {
  bool Register{false};
  bool FailIfTestsFail{true};
  bool FailIfTestsError{true};
  bool Quiet{false};
  bool Verbose{false};
};

struct TUnitTestReport {
  /// The server's name of the file's kind, such as "nunit".
  StringView Kind;
  /// The result file, absolute.
  StringView ResultFile;
  /// A temporary file is gone before the server could read it, so it is never registered.
  bool IsTemporary{false};
  TTolvaneImport Import;
};

/// Under the CI server, and when `report.Import.Register` asks it, registers the result file or warns that it cannot.
void RegisterUnitTestResults(TCZAction& action, const TUnitTestReport& report);

/// `RegisterUnitTestResults`, then sends the six "Unit_Tests" metrics of
/// the run named `name`. Answers the run with its totals.
TCZUnitTestRun ReportUnitTestResults(TCZAction& action, TCZArrayOfNUnitTestResult results, StringView name,
                                     const TUnitTestReport& report);

}  // namespace Norvik::Core
