#pragma once

// Where the msbuild.exe of an MSBuild version and architecture is: in the framework folder up to v4.0, through the
// registry for v12.0 and v14.0, and through a variable or a Visual Studio installation from v15.0 on.

#include "Core/DotNet/FrameWorks.h"

namespace Norvik::DotNetFrameWork {

using Core::TCZDotNetArchitectureVer;

CZ_ENUM(TMSBuildVersion, v2, v3, v35, v4, v12, v14, v15, v16, v17, v18, vUnknown);

/// The version of this name, case counting; any other text gives `v4`.
TMSBuildVersion GetMSBuildVersionFromName(StringView name);
/// "v3.5" for `v35`; empty for `vUnknown`.
String GetMSBuildVersionName(TMSBuildVersion version);

class TMSBuildLocator {
 public:
  /// The folders below which Visual Studio installations are looked for, in this order.
  static const std::vector<String>& ProgramFilesFolders();

  /// The full path of msbuild.exe, or empty when there is none. A path found in the registry or an installation is kept
  /// for the rest of the process; one of the framework folder follows the frameworks' list, and one from a variable,
  /// and a failure, are looked up again.
  /// Any thread may call it.
  static String Locate(TCZDotNetArchitectureVer architecture, TMSBuildVersion version,
                       const std::vector<String>& programFiles = ProgramFilesFolders());
};

}  // namespace Norvik::DotNetFrameWork
