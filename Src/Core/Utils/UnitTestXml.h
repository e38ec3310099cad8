#pragma once

// The results that the unit-test actions collect, and the XML in which they hand them on.

#include "Platform/Rtl/DateTime.h"

namespace Norvik::Core {

struct TCZUnitTestResult {
  /// Whether the test passed.
  bool Result{false};
  bool Executed{false};
  String Name;
  String Message;
  String StackTrace;
  /// In the unit that the test runner reports.
  int64_t Time{0};
  TDateTime StartTime;
  TDateTime EndTime;

  String AsXmlString() const;
};
using TCZArrayOfNUnitTestResult = std::vector<TCZUnitTestResult>;

struct TCZUnitTestRun {
  TCZArrayOfNUnitTestResult Results;
  String Name;
  /// Counts the tests that did not run too.
  int TotalRun{0};
  int TotalNotRun{0};
  int TotalPassed{0};
  int TotalFailed{0};
  double TotalDuration{0};

  /// Without a declaration.
  String AsXmlString() const;
};

/// A run whose totals are counted from its results.
TCZUnitTestRun GetResultsTotal(TCZArrayOfNUnitTestResult results, StringView name);

}  // namespace Norvik::Core
