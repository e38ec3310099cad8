#include "PlugIns/DelphiPackage/Versions/EurekaLogPaths.h"

#include <array>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TIDEPersonality;

/// A text of the user's key, else of the machine's; empty when neither has one or the files cannot be read.
String RegistryString(StringView key, StringView name) {
  if (key.empty() || name.empty()) return {};
  try {
    for (const Os::TRootKey root : {Os::TRootKey::CurrentUser, Os::TRootKey::LocalMachine}) {
      const std::optional<Os::TRegistryValue> value = Os::TRegistry(root).Find(key, name);
      if (value && value->Type != Os::TRegistryType::DWord) return value->Text;
    }
  } catch (const std::exception&) {
  }
  return {};
}

String EurekaLogKey(TEurekaLogVersion version) {
  if (version == 6) return u"Software\\EurekaLog";
  return version > 6 ? u"Software\\EurekaLab\\EurekaLog\\" + IntToStr(version) + u".0" : String();
}

/// The folders of EurekaLog 6, 7 and 8.
const std::array<String, 3>& InstalledFolders() {
  static const std::array<String, 3> folders = [] {
    std::array<String, 3> found;
    for (TEurekaLogVersion version = 6; version <= 8; ++version) {
      const String folder = Os::ExcludeTrailingPathDelimiter(RegistryString(EurekaLogKey(version), u"AppDir"));
      if (folder.empty() || !Os::DirectoryExists(folder)) continue;
      if (Os::FileExists(folder + (version == 6 ? u"/process.exe" : u"/Bin/process.exe")))
        found[static_cast<size_t>(version - 6)] = folder + u"/";
    }
    return found;
  }();
  return folders;
}

/// The IDE's own key: Delphi 13 is "37.0", which the rule of BDS numbers would not give.
String IdeKeyOf(TIDEVersion ide, TIDEPersonality personality) {
  if (personality == ipDelphi && ide < 9) return u"Software\\Borland\\Delphi\\" + IntToStr(ide) + u".0";
  if (personality == ipCBuilder && ide < 10) return u"Software\\Borland\\C++Builder\\" + IntToStr(ide) + u".0";
  for (const TVersionRow& row : VersionRows()) {
    if (!IsBCB(row.Version) && row.EurekaLog == ide) return IdeKey(row.Version);
  }
  const StringView company = ide < 12 ? u"Borland" : ide <= 14 ? u"CodeGear" : u"Embarcadero";
  return u"Software\\" + company + u"\\BDS\\" + IntToStr(DelphiVerToBDSVer(ide)) + u".0";
}

String ChosenCompiler(const String& folder, TIDEPersonality personality) {
  if (personality == ipCBuilder && Os::FileExists(folder + u"emake.exe")) return folder + u"emake.exe";
  return folder + u"ecc32.exe";
}

/// The compiler in the IDE's bin folder, or empty.
String InIdeBin(TIDEVersion ide, TIDEPersonality personality) {
  const String root = RegistryString(IdeKeyOf(ide, personality), u"RootDir");
  // Without one there is no folder, rather than the machine's own bin.
  if (root.empty()) return {};
  const String compiler = ChosenCompiler(Os::IncludeTrailingPathDelimiter(root) + u"bin/", personality);
  return Os::FileExists(compiler) ? compiler : String();
}

}  // namespace

bool ELExists(TEurekaLogVersion version) { return !ELPath(version).empty(); }

String ELPath(TEurekaLogVersion version) {
  Assert(version <= 8);
  return version < 6 ? String() : InstalledFolders()[static_cast<size_t>(version - 6)];
}

String ELCompiler(TEurekaLogVersion version, TIDEVersion ide, TIDEPersonality personality) {
  if (version < 6) return InIdeBin(ide, personality);
  const String root = ELPath(version);
  const String number = IntToStr(ide);
  if (version == 6) {
    String folder = root + (personality == ipCBuilder ? u"Cbuilder/" : u"Delphi/");
    if (personality == ipCBuilder && !Os::DirectoryExists(folder)) folder = root + u"Delphi/";
    const String compiler = ChosenCompiler(folder, personality);
    return !root.empty() && Os::FileExists(compiler) ? compiler : InIdeBin(ide, personality);
  }
  String folder = root + u"Packages/Delphi" + number + u"/";
  if (ide >= 8) {
    folder = root + u"Packages/Studio" + number + u"/";
  } else if (personality == ipCBuilder && Os::DirectoryExists(root + u"Packages/CBuilder" + number)) {
    folder = root + u"Packages/CBuilder" + number + u"/";
  }
  if (!root.empty() && Os::DirectoryExists(folder)) {
    const String compiler = ChosenCompiler(folder, personality);
    if (Os::FileExists(compiler)) return compiler;
  }
  // EurekaLog 7 also serves an IDE that it has no package folder for.
  return version == 7 ? InIdeBin(ide, personality) : String();
}

TEurekaLogVersion GetHighestInstalledEurekalogVersion() {
  for (const TEurekaLogVersion version : {8, 7, 6}) {
    if (ELExists(version)) return version;
  }
  return 8;
}

int DelphiVerToBDSVer(TIDEVersion ide) {
  if (ide <= 7) throw EEurekaLogPathsError(u"DelphiVerToBDSVer: invalid Ver (" + IntToStr(ide) + u")");
  if (ide <= 12) return ide - 6;
  return ide <= 19 ? ide - 7 : ide - 6;
}

}  // namespace Norvik::DelphiPackage
