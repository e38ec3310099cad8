#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"

#include <deque>

#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using T = TCZDelphiOptions;

/// The platform as the option keys spell it.
String KeyPlatform(TPlatform platform) {
  return platform == TPlatform::OSXARM64 ? String(u"OSXArm64") : String(PlatformToString(platform));
}

String LibraryPathKey(TCompilerVersion version, TPlatform platform) {
  const String stem = u"" + VersionRow(version).OptionStem + u"LibraryPath";
  return version >= DelphiXE2 ? stem + KeyPlatform(platform) : stem;
}

}  // namespace

bool HasLibraryPathKey(TCompilerVersion version, TPlatform platform) {
  if (version == BCB7) return false;
  if (version < DelphiXE2) return platform == TPlatform::Win32;
  return HasPlatform(version, platform) || (platform == TPlatform::OSX32 && version <= Delphi11);
}

TCZDelphiOptions::TCZDelphiOptions() {
  for (const TVersionRow& row : VersionRows()) {
    for (const TPlatform platform : {TPlatform::Win32, TPlatform::Win64, TPlatform::Win64x, TPlatform::OSX32,
                                     TPlatform::Linux64, TPlatform::OSX64, TPlatform::OSXARM64}) {
      if (HasLibraryPathKey(row.Version, platform))
        LibraryPath(row.Version, platform) = GetLibraryPathFromRegistry(row.Version, platform);
    }
  }
}

String& TCZDelphiOptions::LibraryPath(TCompilerVersion version, TPlatform platform) {
  return FLibraryPaths.at(static_cast<size_t>(version)).at(static_cast<size_t>(platform));
}

void TCZDelphiOptions::Describe(TClassBuilder<TCZDelphiOptions>& self) {
  self.Options({.Category = u"Compilers",
                .Name = u"Embarcadero Delphi",
                .Key = u"BorlandDelphi",
                .Type = TCZOptionType::ktUser});
  self.Property(u"UseRegForLibraryPath", &T::UseRegForLibraryPath);
  for (const TVersionRow& row : VersionRows()) {
    const String key = EnvVarsKey(row.Version);
    if (key.empty()) continue;
    const auto index = static_cast<size_t>(row.Version);
    // The table keeps the names it is given; these live as long as the process.
    static std::deque<String> names;
    names.push_back(key);
    self.Property(names.back(), [index](T& options) -> bool& { return options.ReadEnvVars.at(index); });
  }
  self.Property(u"DefaultCodePage", &T::DefaultCodePage).With(TIfMissing{Variant(1252)});
  self.Property(u"DefaultLocale", &T::DefaultLocale).With(TIfMissing{Variant(3081)});
  self.Property(u"DefaultCompilerVersion", &T::DefaultCompilerVersion)
      .With(TIfMissing{Variant(static_cast<int>(Delphi10Tokyo))});
  self.Property(u"ResourceCompilerLocation", &T::ResourceCompilerLocation).With(TOptionKey{u"ResCompiler"});
  for (const TVersionRow& row : VersionRows()) {
    for (const TPlatform platform : {TPlatform::Win32, TPlatform::Win64, TPlatform::Win64x, TPlatform::OSX32,
                                     TPlatform::Linux64, TPlatform::OSX64, TPlatform::OSXARM64}) {
      if (!HasLibraryPathKey(row.Version, platform)) continue;
      static std::deque<String> names;
      names.push_back(LibraryPathKey(row.Version, platform));
      const TCompilerVersion version = row.Version;
      self.Property(names.back(),
                    [version, platform](T& options) -> String& { return options.LibraryPath(version, platform); })
          .StoredIf<T>([](T& options) { return !options.UseRegForLibraryPath; });
    }
  }
}

bool UseRegistryForLibraryPath() {
  const Ref<ICZDelphiOptions> options = DelphiOptions();
  return !options || options->UseRegForLibraryPath;
}

String GetDelphiLibraryPath(TCompilerVersion version, TPlatform platform) {
  const Ref<ICZDelphiOptions> options = DelphiOptions();
  if (!options || options->UseRegForLibraryPath) return {};
  if (version < DelphiXE2) platform = TPlatform::Win32;
  return HasLibraryPathKey(version, platform) ? options->LibraryPath(version, platform) : String();
}

}  // namespace Norvik::DelphiPackage
