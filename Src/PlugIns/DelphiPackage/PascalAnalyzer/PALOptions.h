#pragma once

// Pascal Analyzer: the compilers that it knows, and where the machine keeps it.

#include "Core/Options/OptionsService.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::DelphiPackage {

using namespace Core;

/// The target compiler of an analysis. Stored by name, and in the options by ordinal: the order is fixed.
CZ_ENUM(TPALCompilerVersion, cvBP, cvD1, cvD2, cvD3, cvD4, cvD5, cvD6, cvD7, cvD8, cvCD9W, cvCD9N, cvCD10W, cvCD10N,
        CD11W, CD11N, CD12W, CD14W, CDXEW, CDXE2W32, CDXE2W64, CDXE2OSX, CDXE3W32, CDXE3W64, CXDXE3OSX, CDXE4W32,
        CDXE4W64, CDXE4OSX, CDXE4IOSDEV, CDXE4IOSSIM, CDXE5W32, CDXE5W64, CDXE5OSX, CDXE5IOSDEV, CDXE5IOSSIM,
        CDXE5ANDROID, CDXE6W32, CDXE6W64, CDXE6OSX, CDXE6IOSDEV, CDXE6IOSSIM, CDXE6ANDROID, CDXE7W32, CDXE7W64,
        CDXE7OSX, CDXE7IOSDEV, CDXE7IOSSIM, CDXE7ANDROID, CDXE8W32, CDXE8W64, CDXE8OSX, CDXE8IOSDEV, CDXE8IOSDEV64,
        CDXE8IOSSIM, CDXE8ANDROID, CD10W32, CD10W64, CD10OSX, CD10IOSDEV, CD10IOSDEV64, CD10IOSSIM, CD10ANDROID,
        CD101W32, CD101W64, CD101OSX, CD101IOSDEV, CD101IOSDEV64, CD101IOSSIM, CD101ANDROID, CD102W32, CD102W64,
        CD102OSX, CD102IOSDEV, CD102IOSDEV64, CD102IOSSIM, CD102ANDROID, CD102LINUX64, CD103W32, CD103W64, CD103OSX,
        CD103OSX64, CD103IOSDEV, CD103IOSDEV64, CD103IOSSIM, CD103ANDROID, CD103ANDROID64, CD103LINUX64, CD104W32,
        CD104W64, CD104OSX, CD104OSX64, CD104IOSDEV, CD104IOSDEV64, CD104IOSSIM, CD104ANDROID, CD104ANDROID64,
        CD104LINUX64, CD11W32, CD11W64, CD11OSX, CD11OSX64, CD11IOSDEV, CD11IOSDEV64, CD11IOSSIM, CD11ANDROID,
        CD11ANDROID64, CD11LINUX64, CD11OSXARM64);
CZ_ENUM(TPALParseOption, poAll, poMain, poUsed);
CZ_ENUM(TPALReportFormat, Default, Text, HTML, XML);

/// What a user picks a compiler by: "Delphi 2007 for Win32", "Delphi 10.3 for OSX 64-bits".
String PALCompilerName(TPALCompilerVersion version);
/// The text of the compiler's switch: mostly the value's name, but "CBP", "CD1" to "CD7" (Delphi 8 too), "CD9W" and
/// so on, and "CDXE3OSX" for `CXDXE3OSX`.
String PalCompilerToString(TPALCompilerVersion version);

/// Where Pascal Analyzer lives, and what new actions start with. The machine's.
class TPALOptions final : public TCZOptionsObject {
  CZ_CLASS(TPALOptions, TCZOptionsObject)
 public:
  /// The folder of palcmd.exe.
  String PALLocation;
  /// Log the tool's command line.
  bool PALDebugLogging{true};
  bool Quiet{false};
  /// The tool's version; 2 takes the old switches of the parse scope.
  int PALVersion{9};
  TPALCompilerVersion DefaultCompiler{TPALCompilerVersion::CD11W32};
};

/// Null while the package has not registered them.
inline Ref<TPALOptions> PALOptions() { return GetOptions<TPALOptions>(); }
void RegisterPALOptions();

}  // namespace Norvik::DelphiPackage
