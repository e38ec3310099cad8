#pragma once

// The settings loaders of the project files before Delphi 2009: the ".dof" of Delphi 3 to 7, the ".bdsproj" of
// Delphi 2005 and 2006 and the first ".dproj", of Delphi 2007. Each reads the switch table as its file names it.

#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

namespace Norvik::DelphiPackage {

/// One of the older formats: its file's extension, and how it reads a file of it. `file` is the project file with that
/// extension.
struct TOlderSettingsFormat {
  StringView FileExt;
  void (*Load)(const String& file, TCompilerVersion version, TCZUseProjectSettings settings,
               TDelphiCompilerOptions& options, StringView configuration);
};

extern const TOlderSettingsFormat DofSettings, BdsprojSettings, Dproj2007Settings;

/// Reads the file of its format beside the project for its version.
class TCZDelphiSettingsLoaderBase : public ICZDelphiSettingsLoader {
 public:
  TCZDelphiSettingsLoaderBase(const TOlderSettingsFormat& format, TCompilerVersion version)
      : FFormat(format), FCompilerVersion(version) {}

  void LoadSettings(StringView projectFile, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                    StringView platform, StringView configuration) final;

 private:
  const TOlderSettingsFormat& FFormat;
  TCompilerVersion FCompilerVersion;
};

/// The loader of one format.
template <const TOlderSettingsFormat& Format>
class TCZOlderSettingsLoader final : public TCZDelphiSettingsLoaderBase {
 public:
  explicit TCZOlderSettingsLoader(TCompilerVersion version) : TCZDelphiSettingsLoaderBase(Format, version) {}
};

/// An ini file; a missing one gives every default.
using TCZDelphiSettingsLoaderDOF = TCZOlderSettingsLoader<DofSettings>;
/// Ignores configuration and platform.
using TCZDelphiSettingsLoaderBDSPROJ = TCZOlderSettingsLoader<BdsprojSettings>;
/// Reads the configuration's AnyCPU group alone, without inheritance, and ignores the platform.
using TCZDelphiSettingsLoaderCGPROJ = TCZOlderSettingsLoader<Dproj2007Settings>;

}  // namespace Norvik::DelphiPackage
