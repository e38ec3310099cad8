#pragma once

// The settings loaders, which fill a compile's switches from the groups of settings that the project's own file holds,
// and the loader of Delphi 2009 and later, which reads them from the ".dproj" of one configuration and platform.

#include <memory>

#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

namespace Norvik::DelphiPackage {

class ICZDelphiSettingsLoader {
 public:
  virtual ~ICZDelphiSettingsLoader() = default;
  /// Reads the project into `options`, and raises what keeps it from that. What is set before a failure stays set.
  /// `projectFile` may name the project's main file; `platform` is a platform's name or empty.
  virtual void LoadSettings(StringView projectFile, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                            StringView platform, StringView configuration) = 0;
};

class TCZCodeGearDelphiSettingsLoader final : public TCZCodeGearSettingsLoader, public ICZDelphiSettingsLoader {
 public:
  using TCZCodeGearSettingsLoader::TCZCodeGearSettingsLoader;

  /// Fails for a missing file and for a configuration that the project does not define.
  void LoadSettings(StringView projectFile, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                    StringView platform, StringView configuration) override;
  /// With a current platform, the parent along that platform's chain: Cfg_1_Win32, Cfg_1, Base_Win32, Base.
  String GetConfigParent(StringView key) const override;
  void BuildPlatformConfigParents(StringView platform);

 private:
  void Load(const Xml::TDocument& document, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
            StringView platform, const String& key) const;

  /// The parent lines of each platform, built once.
  std::vector<std::pair<String, TConfigParents>> FPlatforms;
};

/// Each item between ";" or blanks the first time it comes, ignoring case; the empty item too.
String DeDupeNamespacePrefixes(StringView text);

/// The loader of the version's project file; null for C++Builder, which has none.
std::unique_ptr<ICZDelphiSettingsLoader> CreateSettingsLoader(TCompilerVersion version);

}  // namespace Norvik::DelphiPackage
