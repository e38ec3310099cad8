#pragma once

// What the compile's pages beyond the Project page share: the version and platform that they show their controls
// for, and the settings of a project file shown in their controls.

#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {

/// The action's version, platform and configuration when the page reads it, then what the Project page announces. A
/// page's own handlers of the announcements, added after `ShownVersion`, find the values before them in `Previous...`.
struct TShownVersion {
  TCompilerVersion Version{TCompilerVersion::Delphi10_3};
  TPlatform Platform{TPlatform::Win32};
  TCompilerVersion PreviousVersion{TCompilerVersion::Delphi10_3};
  TPlatform PreviousPlatform{TPlatform::Win32};
  /// Expanded once the Project page has announced it.
  String Config;
};

/// Follows the version and platform for the page, whose frame `DelphiEditFrame` then builds.
TShownVersion& ShownVersion(TPageBuilder& page);

/// Shows the values of `settings` in the controls that are bound to the action's options, but for those of `except`.
void ShowSettings(TPropertyPage& page, TDelphiCompilerOptions& settings, std::initializer_list<StringView> except = {});

}  // namespace Norvik::DelphiPackage
