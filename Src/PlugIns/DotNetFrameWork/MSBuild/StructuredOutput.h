#pragma once

// The lines that our MSBuild logger writes, one event each as "|NN|text", made into the action's log: messages,
// message groups for projects and targets, and counts of warnings and errors.

#include "PlugIns/DotNetFrameWork/MSBuild/MSBuildLocator.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

class TCZMSBuildStructuredOutputHelper {
 public:
  explicit TCZMSBuildStructuredOutputHelper(TCZAction& action) : FAction(action) {}

  /// The file name of the logger for a version of the builder; empty for `vUnknown`.
  static String GetLoggerAssembly(TMSBuildVersion version);

  /// Each run counts afresh.
  void Start() { FWarningCount = FErrorCount = 0; }
  /// One line of the logger. A line without the form is logged as it is.
  void ProcessLine(StringView line);
  /// One line of the builder's own output, whose summary gives the counts: "    2 Warning(s)".
  void CheckForErrorsAndWarnings(StringView line);

  int WarningCount() const { return FWarningCount; }
  int ErrorCount() const { return FErrorCount; }

 private:
  TCZAction& FAction;
  int FWarningCount{0};
  int FErrorCount{0};
};

}  // namespace Norvik::DotNetFrameWork
