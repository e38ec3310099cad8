/*
 * Holds one library path for each pair of compiler version and platform, along with the other
 * defaults for Delphi builds. The constructor fills the paths from the registry, LoadOptions then
 * settles the default version and looks for a resource compiler, and Describe exposes each path as
 * a property that refers straight into the array. HasLibraryPathKey decides which pairs exist, for
 * the constructor, Describe and GetDelphiLibraryPath alike, so a change there moves them all
 * together.
 */
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"

#include <deque>

#include "Core/ScriptObjects/MethodInfo.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using T = TCZDelphiOptions;

constexpr StringView DefaultVersionKey = u"DefaultCompilerVersion";

/// The platform as the option keys spell it.
String KeyPlatform(TPlatform platform) {
  // This spelling is part of stored key names, so changing it would leave paths saved under the
  // old key unread.
  return platform == TPlatform::OSXARM64 ? String(u"OSXArm64") : String(PlatformToString(platform));
}

}  // namespace

String LibraryPathKey(TCompilerVersion version, TPlatform platform) {
  // Versions before DelphiXE2 get the same key whatever the platform: Delphi7 with Win64 also
  // answers "D7LibraryPath". Check HasLibraryPathKey first where the platform matters.
  const String stem = u"" + VersionRow(version).OptionStem + u"LibraryPath";
  return version >= DelphiXE2 ? stem + KeyPlatform(platform) : stem;
}

bool HasLibraryPathKey(TCompilerVersion version, TPlatform platform) {
  if (version == BCB7) return false;
  if (version < DelphiXE2) return platform == TPlatform::Win32;
  // The comparisons rely on the order of the enumeration. OSX32 keeps its key up to Delphi11 even
  // where HasPlatform denies it.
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
  // Both ordinals are checked by at(), which throws std::out_of_range. The inner array has 7
  // slots, so a new platform needs a wider array, an entry in `firsts` and a place in the platform
  // lists of the loops.
  return FLibraryPaths.at(static_cast<size_t>(version)).at(static_cast<size_t>(platform));
}

String TCZDelphiOptions::GetPlatformLibraryPath(TCompilerVersion version, TPlatform platform) {
  // The first version that has each platform, by ordinal: Win32, Win64, Win64x, OSX32, Linux64, OSX64, OSXARM64.
  constexpr TCompilerVersion firsts[] = {Delphi3, DelphiXE2, Delphi12, DelphiXE2, Delphi10Tokyo, Delphi10_3, Delphi11};
  // Win64x with Delphi11 throws, because its first version is Delphi12. A BCB version passes for
  // Win32 only.
  if (version < firsts[static_cast<size_t>(platform)] || (platform != TPlatform::Win32 && IsBCB(version)))
    throw EArgumentException(u"Invalid compiler version for " + KeyPlatform(platform) + u" library path");
  return LibraryPath(version, platform);
}

void TCZDelphiOptions::SetPlatformLibraryPath(TCompilerVersion version, TPlatform platform, StringView path) {
  // Called only for its exception: an invalid pair throws here, before anything is written.
  GetPlatformLibraryPath(version, platform);
  LibraryPath(version, platform) = path;
}

void TCZDelphiOptions::LoadOptions(ICZOptionsReader& reader) {
  // Comes first because the search below depends on the ResourceCompilerLocation that loading
  // leaves behind.
  TCZOptionsObject::LoadOptions(reader);
  // A missing version is 10.2 Tokyo, an empty one XE8; the ordinal that this file once held is read too, and a name
  // of no version counts as missing.
  if (reader.ValueExists(DefaultVersionKey)) {
    const String text = Trim(reader.ReadString(DefaultVersionKey));
    std::optional<TCompilerVersion> version = text.empty() ? DelphiXE8 : FindEnum<TCompilerVersion>(text);
    // A text such as "5" names no version and is taken as an ordinal. "-1" fails the range check,
    // so it ends as Delphi10Tokyo instead of a value outside the enumeration.
    if (const std::optional<int32_t> ordinal = TryStrToInt(text);
        !version && ordinal && *ordinal >= 0 && *ordinal < CompilerVersionCount)
      version = static_cast<TCompilerVersion>(*ordinal);
    SetUnnoticed(u"DefaultCompilerVersion", Variant(static_cast<int>(version.value_or(Delphi10Tokyo))));
  }
  // A location that is already set wins; while it is empty, the search is repeated on every load.
  if (!ResourceCompilerLocation.empty()) return;
  const Os::TRegistry machine(Os::TRootKey::LocalMachine);
  // Tries one installation. The file itself must exist, so a registry entry left by a removed
  // installation does not end the search.
  const auto found = [&](StringView key, StringView name, StringView tail) {
    const std::optional<Os::TRegistryValue> value = machine.Find(key, name);
    if (!value || value->Text.empty()) return false;
    const String file = Os::IncludeTrailingPathDelimiter(value->Text) + tail;
    if (!Os::FileExists(file)) return false;
    SetUnnoticed(u"ResourceCompilerLocation", Variant(file));
    return true;
  };
  // Newest first, and the first hit ends the search. Version 6.0 stands apart because its key,
  // value name and folder differ; if that fails too, the location stays empty.
  for (const StringView version : {u"10.0", u"9.0", u"8.0", u"7.1", u"7.0"}) {
    if (found(u"SOFTWARE\\Microsoft\\VisualStudio\\" + version + u"\\Setup\\VS", u"VS7CommonDir",
              u"Tools\\Bin\\RC.exe"))
      return;
  }
  found(u"SOFTWARE\\Microsoft\\VisualStudio\\6.0\\Setup", u"VSCommonDir", u"MSDev98\\Bin\\RC.exe");
}

void TCZDelphiOptions::SaveOptions(ICZOptionsWriter& writer) {
  TCZOptionsObject::SaveOptions(writer);
  // A name stays valid when versions are inserted into the enumeration, which would shift a stored
  // ordinal.
  writer.WriteString(DefaultVersionKey, EnumName(DefaultCompilerVersion));
}

void TCZDelphiOptions::Describe(TClassBuilder<TCZDelphiOptions>& self) {
  self.Options({.Category = u"Compilers",
                .Name = u"Embarcadero Delphi",
                .Key = u"BorlandDelphi",
                .Type = TCZOptionType::ktUser});
  CZ_PROPERTY(self, UseRegForLibraryPath);
  self.Row(ScriptMethod(u"GetReadEnvironmentVars", &T::GetReadEnvironmentVars, u"Version"));
  self.Row(ScriptMethod(u"SetReadEnvironmentVars", &T::SetReadEnvironmentVars, u"Version, Value"));
  for (const TVersionRow& row : VersionRows()) {
    const String key = EnvVarsKey(row.Version);
    if (key.empty()) continue;
    const auto index = static_cast<size_t>(row.Version);
    // The table keeps the names it is given; these live as long as the process.
    static std::deque<String> names;
    // A deque does not move its elements on push_back, so views of earlier names stay valid; a
    // growing vector would break them.
    names.push_back(key);
    self.Property(names.back(), [index](T& options) -> bool& { return options.ReadEnvVars.at(index); });
  }
  CZ_PROPERTY(self, DefaultCodePage).With(TIfMissing{Variant(1252)});
  CZ_PROPERTY(self, DefaultLocale).With(TIfMissing{Variant(3081)});
  CZ_PROPERTY(self, DefaultCompilerVersion).With(TIfMissing{Variant(static_cast<int>(Delphi10Tokyo))});
  CZ_PROPERTY(self, ResourceCompilerLocation).With(TOptionKey{u"ResCompiler"});
  for (const TVersionRow& row : VersionRows()) {
    for (const TPlatform platform : {TPlatform::Win32, TPlatform::Win64, TPlatform::Win64x, TPlatform::OSX32,
                                     TPlatform::Linux64, TPlatform::OSX64, TPlatform::OSXARM64}) {
      if (!HasLibraryPathKey(row.Version, platform)) continue;
      static std::deque<String> names;
      names.push_back(LibraryPathKey(row.Version, platform));
      const TCompilerVersion version = row.Version;
      // The accessor captures version and platform by value, since it runs long after the loop.
      // The path is stored only while the registry is not the source.
      self.Property(names.back(),
                    [version, platform](T& options) -> String& { return options.LibraryPath(version, platform); })
          .StoredIf<T>([](T& options) { return !options.UseRegForLibraryPath; });
    }
  }
}

bool UseRegistryForLibraryPath() {
  const Ref<TCZDelphiOptions> options = DelphiOptions();
  return !options || options->UseRegForLibraryPath;
}

String GetDelphiLibraryPath(TCompilerVersion version, TPlatform platform) {
  const Ref<TCZDelphiOptions> options = DelphiOptions();
  if (!options || options->UseRegForLibraryPath) return {};
  // Older versions know one platform, so Delphi7 asked for Win64 answers its Win32 path. Pairs
  // without a key give an empty string here, where GetPlatformLibraryPath may throw.
  if (version < DelphiXE2) platform = TPlatform::Win32;
  return HasLibraryPathKey(version, platform) ? options->LibraryPath(version, platform) : String();
}

}  // namespace Norvik::DelphiPackage
