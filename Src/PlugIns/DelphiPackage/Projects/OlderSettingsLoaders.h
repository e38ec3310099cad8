#pragma once

// The settings loaders of the project files before Delphi 2009: the ".dof" of Delphi 3 to 7, the ".bdsproj" of
// Delphi 2005 and 2006 and the first ".dproj", of Delphi 2007. Each reads the switch table as its file names it.

#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

namespace Norvik::DelphiPackage {

/// What the three share: the version and the file's extension.
class TCZDelphiSettingsLoaderBase : public ICZDelphiSettingsLoader {
 public:
  explicit TCZDelphiSettingsLoaderBase(TCompilerVersion version) : FCompilerVersion(version) {}

  void LoadSettings(StringView projectFile, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                    StringView platform, StringView configuration) final;

 protected:
  /// `file` is the project file with the extension of this loader's format.
  virtual void Load(const String& file, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                    StringView configuration) = 0;
  virtual StringView FileExt() const = 0;
  /// Nothing when the file does not exist. Raises "Error loading settings file : " and the reason for one that does
  /// not parse.
  static std::optional<Xml::TDocument> LoadSettingsDocument(StringView fileName);

  TCompilerVersion FCompilerVersion;
};

/// An ini file; a missing one gives every default.
class TCZDelphiSettingsLoaderDOF final : public TCZDelphiSettingsLoaderBase {
 public:
  using TCZDelphiSettingsLoaderBase::TCZDelphiSettingsLoaderBase;

 protected:
  void Load(const String& file, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
            StringView configuration) override;
  StringView FileExt() const override { return u".dof"; }
};

/// Ignores configuration and platform.
class TCZDelphiSettingsLoaderBDSPROJ final : public TCZDelphiSettingsLoaderBase {
 public:
  using TCZDelphiSettingsLoaderBase::TCZDelphiSettingsLoaderBase;

 protected:
  void Load(const String& file, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
            StringView configuration) override;
  StringView FileExt() const override { return u".bdsproj"; }
};

/// Reads the configuration's AnyCPU group alone, without inheritance, and ignores the platform.
class TCZDelphiSettingsLoaderCGPROJ final : public TCZDelphiSettingsLoaderBase {
 public:
  using TCZDelphiSettingsLoaderBase::TCZDelphiSettingsLoaderBase;

 protected:
  void Load(const String& file, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
            StringView configuration) override;
  StringView FileExt() const override { return u".dproj"; }
};

}  // namespace Norvik::DelphiPackage
