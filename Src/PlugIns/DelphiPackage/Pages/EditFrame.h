#pragma once

// What the eight pages of the compiler action share. Each is built inside `DelphiEditFrame`, which gives it the red
// notice and its kind of project settings; the Project page tells the others of its choices through the frames'
// events, by `ForEachFrame`, and nothing else passes between them.

#include "Core/Pages/PageOwner.h"
#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"

namespace Norvik::DelphiPackage {

class TDelphiCompilerAction;

inline constexpr StringView DisabledNotice =
    u"This page is disabled,  settings will be loaded from the project file (see Project tab.)";

/// The page's part of the protocol. A page adds handlers to the events that concern it.
struct TCZDelphiEditFrame {
  /// The groups of project settings that the page shows; while any of them comes from the project file, the page is
  /// disabled.
  TCZUseProjectSettings Kind;
  /// Refreshes the enabled state of the page's controls, once it is enabled again.
  Ui::TEvent<> DoUpdateState;
  /// The project file, expanded.
  Ui::TEvent<const String&> RegenerateManifestFile;
  /// The project file and the settings read from it.
  Ui::TEvent<const String&, TDelphiCompilerOptions&> LoadSettingsFromProject;
  /// The version, platform and expanded configuration, and whether the page is to reload what depends on them.
  Ui::TEvent<TCompilerVersion, TPlatform, const String&, bool> DelphiVersionChange;
  /// The new platform and the old one.
  Ui::TEvent<TPlatform, TPlatform, bool> DelphiPlatformChange;
  Ui::TEvent<const String&, bool> DelphiConfigChange;

  /// Disables the page while `settings` shares a kind with it, and shows the notice; enables it again otherwise.
  void SettingsSourceChanged(TCZUseProjectSettings settings);

  /// All that the page holds but the notice: disabling it leaves the own state of each control as it was, so enabling
  /// it brings back exactly what was enabled.
  Ui::TGroup* Body{nullptr};
  Ui::TLabel* Notice{nullptr};
};

/// Builds a page of the compiler action: the notice, then what `describe` adds. Answers the page's frame.
TCZDelphiEditFrame& DelphiEditFrame(TPageBuilder& page, TCZUseProjectSettings kind,
                                    const std::function<void()>& describe);

/// Calls `notify` with the frame of every page of the dialog that has one, the caller's own too.
template <class Notify>
void ForEachFrame(TPropertyPage& page, Notify notify) {
  page.Owner().Broadcast<TCZDelphiEditFrame>(notify);
}

}  // namespace Norvik::DelphiPackage
