/*
 * Keeps a page's record of version, platform and configuration current, and copies a project
 * file's settings into bound controls. Reading the page resets the record; later announcements
 * move the old values into the previous ones.
 */
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"

namespace Norvik::DelphiPackage {

TShownVersion& ShownVersion(TPageBuilder& page) {
  TShownVersion& shown = page.State<TShownVersion>();
  page.OnRead += [&page, &shown] {
    const auto& action = page.Subject<TDelphiCompilerAction>();
    shown = {action.DelphiVersion, action.Platform, action.DelphiVersion, action.Platform, action.ConfigName};
  };
  TCZDelphiEditFrame& frame = page.State<TCZDelphiEditFrame>();
  frame.DelphiVersionChange += [&shown](TCompilerVersion version, TPlatform platform, const String& config, bool) {
    // The list is built before the assignment, so `shown.Version` and `shown.Platform` in it are
    // still the old values.
    shown = {version, platform, shown.Version, shown.Platform, config};
  };
  frame.DelphiConfigChange += [&shown](const String& config, bool) { shown.Config = config; };
  frame.DelphiPlatformChange += [&shown](TPlatform platform, TPlatform, bool) {
    shown.PreviousVersion = shown.Version;
    shown.PreviousPlatform = std::exchange(shown.Platform, platform);
  };
  return shown;
}

void ShowSettings(TPropertyPage& page, TDelphiCompilerOptions& settings, std::initializer_list<StringView> except) {
  constexpr StringView prefix = u"Options.";
  // Loops over a copy, so that a handler set off by `Show` cannot upset the loop by changing the
  // bindings.
  for (const TBinding& binding : std::vector(page.Bindings())) {
    if (!binding.Path.starts_with(prefix)) continue;
    const StringView name = StringView(binding.Path).substr(prefix.size());
    if (std::ranges::find(except, name) != except.end()) continue;
    if (const auto property = TBoundProperty::Find(settings, name)) binding.Show(property->GetValue());
  }
}

}  // namespace Norvik::DelphiPackage
