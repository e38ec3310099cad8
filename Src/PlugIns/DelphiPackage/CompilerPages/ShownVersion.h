#pragma once

#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Pages.h"

namespace Norvik::DelphiPackage {

/// The version and platform for which a page of the compiler action shows its controls: the action's, from when the
/// page reads it.
struct TShownVersion {
  TCompilerVersion Version = TCompilerVersion::Delphi10_3;
  TPlatform Platform = TPlatform::Win32;
};

inline TShownVersion& ShownVersion(TPageBuilder& page) {
  TShownVersion& shown = page.State<TShownVersion>();
  page.OnRead += [&page, &shown] {
    const auto& action = page.Subject<TDelphiCompilerAction>();
    shown = {action.DelphiVersion, action.Platform};
  };
  return shown;
}

}  // namespace Norvik::DelphiPackage
