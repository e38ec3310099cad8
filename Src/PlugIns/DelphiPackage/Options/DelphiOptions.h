#pragma once

#include <array>

#include "Core/Options/OptionsService.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {

using namespace Core;

/// The user's defaults for Delphi builds: where library paths come from, a library path for each version and
/// platform, which versions' IDE environment variables are imported, and what new compiler actions start with.
class TCZDelphiOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZDelphiOptions, TCZOptionsObject)
 public:
  TCZDelphiOptions();

  bool UseRegForLibraryPath{true};
  std::array<bool, CompilerVersionCount> ReadEnvVars{};
  int DefaultCodePage{1252};
  int DefaultLocale{1033};
  TCompilerVersion DefaultCompilerVersion{TCompilerVersion::Delphi10_3};
  String ResourceCompilerLocation;

  /// Empty for a version and platform that have no option key.
  String& LibraryPath(TCompilerVersion version, TPlatform platform);
  /// These raise "Invalid compiler version for Win64 library path" and so on for a version older than the platform.
  String GetPlatformLibraryPath(TCompilerVersion version, TPlatform platform);
  void SetPlatformLibraryPath(TCompilerVersion version, TPlatform platform, StringView path);

  bool GetReadEnvironmentVars(int version) const { return ReadEnvVars.at(static_cast<size_t>(version)); }
  void SetReadEnvironmentVars(int version, bool read) { ReadEnvVars.at(static_cast<size_t>(version)) = read; }

  /// An empty resource compiler location is looked for among the installed Visual Studio versions. The default
  /// compiler version is stored by its name.
  void LoadOptions(ICZOptionsReader& reader) override;
  void SaveOptions(ICZOptionsWriter& writer) override;

  String GetScriptOptionsName() const override { return u"|Delphi|Borland Delphi|Embarcadero Delphi|"; }

 private:
  std::array<std::array<String, 7>, CompilerVersionCount> FLibraryPaths;
};

/// Null while the options are not registered.
inline Ref<TCZDelphiOptions> DelphiOptions() { return GetOptions<TCZDelphiOptions>(); }
/// True while the options are not registered.
bool UseRegistryForLibraryPath();
/// Empty while the library paths come from the IDEs' registry keys.
String GetDelphiLibraryPath(TCompilerVersion version, TPlatform platform);
/// Whether the options keep a library path for the version and platform.
bool HasLibraryPathKey(TCompilerVersion version, TPlatform platform);
/// The name of that property and option key: "D12LibraryPathWin64", "D7LibraryPath".
String LibraryPathKey(TCompilerVersion version, TPlatform platform);

}  // namespace Norvik::DelphiPackage
