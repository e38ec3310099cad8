/*
 * Reads the settings of Delphi 2009 and later from a ".dproj", and picks the loader that fits a
 * compiler version. LoadSettings opens the project, turns the configuration's name into a key,
 * builds the parent lines of the platform and hands over to Load. Load reads the few settings that
 * stand outside the shared table, then passes a TDprojSource to LoadProjectSettings, which asks it
 * for one name after another. Those look-ups depend on the current platform and its parent lines,
 * so both must be in place before Load runs.
 */
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

#include <algorithm>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Projects/OlderSettingsLoaders.h"
#include "PlugIns/DelphiPackage/Projects/ProjectSettingsTable.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using enum TCZUseProjectSetting;
using enum TCodeGearTriState;

constexpr StringView DCC = u"DCC_";

// An unknown or empty name gives Win32, so a load without a platform still gets a set of default
// namespace prefixes.
TPlatform PlatformNamed(StringView name) {
  using enum TPlatform;
  for (const TPlatform platform : {Win32, Win64, Win64x, OSX32, OSX64, OSXARM64, Linux64}) {
    if (SameText(name, PlatformToString(platform))) return platform;
  }
  return Win32;
}

/// A ".dproj" of Delphi 2009 and later, read for one key along its chain of parents.
class TDprojSource final : public TSettingsSource {
 public:
  // Holds references to the loader, the document and the key and a view of the platform, so the
  // source must not outlive the call that owns them.
  TDprojSource(const TCZCodeGearDelphiSettingsLoader& loader, const Xml::TDocument& document, StringView platform,
               const String& key)
      : TSettingsSource(TProjectFileKind::Dproj),
        FLoader(loader),
        FDocument(document),
        FPlatform(platform),
        FKey(key) {}

  // The group plays no part here, because a ".dproj" tells its settings apart by name alone.
  std::optional<String> Text(TCZUseProjectSetting, StringView name) const override {
    return FLoader.FindInherited(FDocument, DCC, name, FKey);
  }
  String List(TCZUseProjectSetting, StringView name, StringView fallback) const override {
    return FLoader.GetCGStringNodeValue(FDocument, DCC, fallback, name, FKey);
  }
  TCodeGearTriState Warning(StringView name, TCodeGearTriState fallback) const override {
    return FLoader.GetCGTriStateNodeValue(FDocument, DCC, fallback, name, FKey);
  }
  void LoadOwn(TCZUseProjectSetting group, TDelphiCompilerOptions& options) const override {
    switch (group) {
      case usCompiler: LoadCompiler(options); break;
      case usLinker: LoadDprojLinker(*this, options); break;
      case usPackages:
        // This name has no "DCC_" in front, so the table leaves it out for a ".dproj" and it is
        // read here with an empty prefix.
        options.UsePackages = FLoader.GetCGBooleanNodeValue(FDocument, {}, false, u"UsePackages", FKey);
        break;
      default: break;
    }
  }

 private:
  void LoadCompiler(TDelphiCompilerOptions& options) const {
    const TCompilerVersion version = FLoader.CompilerVersion();
    // A missing text or one that is no number counts as 8, while a number such as 3 leaves the
    // alignment as it was.
    SetRecordFieldAlign(options, Int(usCompiler, u"Alignment", 8), true);
    // The text may be a Boolean or a level: "true" counts as 1 and "2" as 2, both on, and "false"
    // or "0" is off. Both defaults are above zero, so a missing text means on.
    options.DebugInfo = Number(usCompiler, u"DebugInformation", version >= DelphiXE7 ? 2 : 1) > 0;
    // A text that names no way of inlining leaves it on.
    options.Inlining = FindEnum<TCZInlining>(u"in" + List(usCompiler, u"Inlining", u"On")).value_or(TCZInlining::inOn);
    options.WarningsLevel = Warning(u"Warnings", wsTrue);
    String prefixes = List(usCompiler, u"Namespace", {});
    String defaults;
    if (version >= DelphiXE2) {
      const Xml::TNode framework = FDocument.SelectSingleNode(u"/def:Project/def:PropertyGroup/def:FrameworkType");
      options.FrameworkType =
          FindEnum<TFrameWorkType>(framework ? Trim(framework.Text()) : String(u"None")).value_or(TFrameWorkType::None);
      defaults = GetNamespacePrefixes(version, PlatformNamed(FPlatform), options.FrameworkType);
    }
    // The project's prefixes go before the defaults, so their place and spelling win: "Vcl;Data"
    // with defaults "System;vcl" ends as "Vcl;Data;System".
    if (!prefixes.empty()) prefixes += u";";
    options.NamespacePrefixes = DeDupeNamespacePrefixes(prefixes + defaults);
  }

  const TCZCodeGearDelphiSettingsLoader& FLoader;
  const Xml::TDocument& FDocument;
  StringView FPlatform;
  const String& FKey;
};

}  // namespace

// For example, "A;;B;a;" gives "A;;B": the first empty item is kept, while "a" and the last empty
// item are repeats.
String DeDupeNamespacePrefixes(StringView text) {
  std::vector<String> kept;
  TTextSet seen;
  String item;
  const auto keep = [&] {
    if (seen.insert(item).second) kept.push_back(item);
    item.clear();
  };
  for (const char16_t character : text) {
    if (character == u';' || character == u' ') {
      keep();
    } else {
      item += character;
    }
  }
  // No separator follows the last item, so it is stored here.
  keep();
  return Join(kept, u";");
}

String TCZCodeGearDelphiSettingsLoader::GetConfigParent(StringView key) const {
  if (CurrentPlatform().empty()) return BaseConfigParent(key);
  for (const auto& [platform, parents] : FPlatforms) {
    if (!SameText(platform, CurrentPlatform())) continue;
    const String* parent = parents.Find(key);
    return parent ? *parent : String();
  }
  return {};
}

// BaseConfigParent is asked because GetConfigParent would look in the very lines that are still
// being built. For Cfg_1 under Base and Win32 the lines are Cfg_1_Win32 to Cfg_1, Cfg_1 to
// Base_Win32 and Base_Win32 to Base.
void TCZCodeGearDelphiSettingsLoader::BuildPlatformConfigParents(StringView platform) {
  for (const auto& built : FPlatforms) {
    if (SameText(built.first, platform)) return;
  }
  TConfigParents parents;
  const String suffix = u"_" + String(platform);
  for (int index = 0; index < ConfigKeys().Count(); ++index) {
    const String key = ConfigKeys().ValueAt(index);
    const String parent = BaseConfigParent(key);
    parents.Add(key + suffix, key);
    // A key without a parent gets no line of its own, which is what ends the chain.
    if (parent.empty()) continue;
    parents.Add(key, parent + suffix);
    parents.Add(parent + suffix, parent);
  }
  FPlatforms.emplace_back(String(platform), std::move(parents));
  ForgetChains();
}

void TCZCodeGearDelphiSettingsLoader::LoadSettings(StringView projectFile, TCZUseProjectSettings settings,
                                                   TDelphiCompilerOptions& options, StringView platform,
                                                   StringView configuration) {
  const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
  if (!document) throw Exception(u"File does not exist : " + Os::ChangeFileExt(projectFile, GetFileExt()));
  SetCurrentPlatform(platform);
  String key = GetConfigKeyFromName(configuration);
  // Like the missing file above, this is raised before `options` is touched.
  if (key.empty()) throw Exception(u"Configuration : " + configuration + u" - not found in project file");
  if (!platform.empty()) {
    BuildPlatformConfigParents(platform);
    // Reading starts at the most specific key, such as Cfg_1_Win32.
    key += u"_" + String(platform);
  }
  Load(*document, settings, options, platform, key);
}

void TCZCodeGearDelphiSettingsLoader::Load(const Xml::TDocument& document, TCZUseProjectSettings settings,
                                           TDelphiCompilerOptions& options, StringView platform,
                                           const String& key) const {
  const TCompilerVersion version = CompilerVersion();
  if (version >= DelphiXE2) {
    options.ProjectIcon =
        GetCGStringNodeValue(document, {}, u"$(BDS)\\bin\\delphi_PROJECTICON.ico", u"Icon_MainIcon", key);
    String styles = GetCGStringNodeValue(document, {}, {}, u"Custom_Styles", key);
    if (styles.empty()) styles = GetCGStringNodeValue(document, {}, {}, u"VCL_Custom_Styles", key);
    std::vector<String> kept;
    // Only the part after the marker is kept, and an item without the marker is dropped:
    // "Name|VCLSTYLE|a.vsf" gives "a.vsf".
    for (const String& item : SplitAt(styles, u';')) {
      constexpr StringView marker = u"VCLSTYLE|";
      if (const size_t at = FindText(item, marker); at != String::npos) kept.push_back(item.substr(at + marker.size()));
    }
    options.CustomVCLStyles = Join(kept, u";");
  }
  // This value stays when `settings` leaves out the compiler group; otherwise LoadCompiler
  // replaces it.
  options.WarningsLevel = wsTrue;
  if (version >= DelphiXE6) {
    using enum TPlatform;
    for (const TPlatform sdkPlatform : {OSX32, Linux64, OSX64, OSXARM64}) {
      // The query compares the whole condition as text, so only this exact spelling is found; a
      // platform without such a node keeps its earlier entry.
      const Xml::TNode node = document.SelectSingleNode(
          Format(u"/def:Project/def:PropertyGroup/def:PlatformSDK[@Condition=\"'$(Platform)'=='%s'\"]",
                 PlatformToString(sdkPlatform)));
      if (node) options.PlatformSDKs[static_cast<size_t>(sdkPlatform)] = Trim(node.Text());
    }
  }
  LoadProjectSettings(TDprojSource(*this, document, platform, key), settings, options);
}

std::unique_ptr<ICZDelphiSettingsLoader> CreateSettingsLoader(TCompilerVersion version) {
  // This test has to come first, since the lines below give a loader to whatever version reaches
  // them.
  if (IsBCB(version)) return nullptr;
  if (version <= Delphi7) return std::make_unique<TCZDelphiSettingsLoaderDOF>(version);
  if (version <= Delphi2006) return std::make_unique<TCZDelphiSettingsLoaderBDSPROJ>(version);
  if (version == Delphi2007) return std::make_unique<TCZDelphiSettingsLoaderCGPROJ>(version);
  return std::make_unique<TCZCodeGearDelphiSettingsLoader>(version);
}

}  // namespace Norvik::DelphiPackage
