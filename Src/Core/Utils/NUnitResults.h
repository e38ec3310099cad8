#pragma once

// The result files of the NUnit console runners, read into the unit-test results that the actions report. The unit-test
// actions of every package read them here.

#include "Core/Utils/UnitTestXml.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Xml {
class TDocument;
}

namespace Norvik::Core {

/// Which runner, and so which result file: "test-results" for 2.6, "test-run" for 3.
CZ_ENUM(TNUnitVersion, Version26, Version30);

/// "NUnit 2.6" or "NUnit 3.0".
StringView NUnitVersionName(TNUnitVersion version);

/// A result file that no reader knows.
CZ_EXCEPTION(EUnitTestResults, Exception);

class TNUnitUtils {
 public:
  /// The tests in document order. A missing file, or one that is not well-formed, has none. Each executed test starts
  /// when the one before it ended; the first at `startTime`, or when it is zero at the run's start that the file gives,
  /// or now.
  static TCZArrayOfNUnitTestResult LoadNUnitResultsFile(TNUnitVersion version, StringView fileName,
                                                        TDateTime startTime);
  /// The same from a document that the caller loaded, to report for itself why a file would not load.
  static TCZArrayOfNUnitTestResult ReadNUnitResults(TNUnitVersion version, const Xml::TDocument& document,
                                                    TDateTime startTime);
  /// The version is that of the document's root element; any other root raises `EUnitTestResults`.
  static TCZArrayOfNUnitTestResult LoadNUnitResultsFile(StringView fileName);
};

}  // namespace Norvik::Core
