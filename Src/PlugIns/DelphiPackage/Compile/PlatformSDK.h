#pragma once

// The SDK that a compile for macOS or Linux links against, as the IDE describes it in a small project file.

#include "Platform/Rtl/String.h"

namespace Norvik::DelphiPackage {

struct TPlatformSDK {
  String Name, SystemRoot, LibPaths, FrameworkPaths;

  /// Raises "Error loading sdk file : " and the reason, or the name of a required element that is missing.
  static TPlatformSDK LoadFromFile(StringView fileName);
};

}  // namespace Norvik::DelphiPackage
