#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

#include <algorithm>
#include <charconv>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using enum TCZUseProjectSetting;
using enum TCodeGearTriState;
using T = TDelphiCompilerOptions;

constexpr StringView DCC = u"DCC_";

/// The compiler's warnings in the order of their lines, and whether each is on by default.
const std::span<const TCompilerWarning> Warnings = CompilerWarnings();

/// The boolean switches of the compiler group, in the order they are read.
struct TBoolValue {
  StringView Name;
  bool Fallback;
  bool T::*Member;
};
constexpr TBoolValue CompilerSwitches[] = {
    {u"FullBooleanEvaluations", false, &T::BoolEval},
    {u"AssertionsAtRuntime", true, &T::Assertions},
    {u"DebugDCUs", false, &T::UseDebugDCU},
    {u"LongStrings", true, &T::HugeStrings},
    {u"IOChecking", true, &T::IOChecking},
    {u"WriteableConstants", false, &T::AssignableConst},
    {u"LocalDebugSymbols", true, &T::LocalSymbols},
    {u"Optimize", true, &T::Optimisation},
    {u"OpenStringParams", true, &T::OpenStrings},
    {u"IntegerOverflowCheck", false, &T::OverflowChecking},
    {u"RangeChecking", false, &T::RangeChecking},
    {u"TypedAtParameter", false, &T::TypedPointers},
    {u"PentiumSafeDivide", false, &T::SafeDivide},
    {u"StrictVarStrings", true, &T::VarStringChecks},
    {u"GenerateStackFrames", false, &T::StackFrames},
    {u"ExtendedSyntax", true, &T::ExtendedSyntax},
};

struct TTextValue {
  StringView Name;
  String T::*Member;
};
constexpr TTextValue Directories[] = {
    {u"UnitSearchPath", &T::SearchPath}, {u"Define", &T::Conditionals},    {u"ExeOutput", &T::OutputDir},
    {u"DcuOutput", &T::UnitOutputDir},   {u"BplOutput", &T::BPLOutputDir}, {u"DcpOutput", &T::DCPOutputDir},
    {u"ObjOutput", &T::OBJOutputDir},    {u"BpiOutput", &T::BPIOutputDir}, {u"HppOutput", &T::HPPOutputDir},
};

constexpr StringView DefaultUnitAliases = u"WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;";

/// "true" and "false" as the Boolean, a number as the number; nothing for other text.
std::optional<int> SwitchNumber(const String& text) {
  if (SameText(text, u"true")) return 1;
  if (SameText(text, u"false")) return 0;
  return TryStrToInt(text);
}

/// A hexadecimal number of up to 32 bits; 0 for other text.
uint32_t HexNumber(StringView text) {
  const std::string digits = ToUtf8(text);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : 0;
}

TPlatform PlatformNamed(StringView name) {
  using enum TPlatform;
  for (const TPlatform platform : {Win32, Win64, Win64x, OSX32, OSX64, OSXARM64, Linux64}) {
    if (SameText(name, PlatformToString(platform))) return platform;
  }
  return Win32;
}

}  // namespace

String DeDupeNamespacePrefixes(StringView text) {
  std::vector<String> kept;
  String item;
  const auto keep = [&kept, &item] {
    if (std::ranges::none_of(kept, [&](const String& done) { return SameText(done, item); })) kept.push_back(item);
    item.clear();
  };
  for (const char16_t character : text) {
    if (character == u';' || character == u' ') {
      keep();
    } else {
      item += character;
    }
  }
  keep();
  return Join(kept, u";");
}

String TCZCodeGearDelphiSettingsLoader::GetConfigParent(StringView key) const {
  if (CurrentPlatform().empty()) return BaseConfigParent(key);
  for (const auto& [platform, parents] : FPlatforms) {
    if (!SameText(platform, CurrentPlatform())) continue;
    const int index = parents.IndexOfName(key);
    return index < 0 ? String() : parents.ValueAt(index);
  }
  return {};
}

void TCZCodeGearDelphiSettingsLoader::BuildPlatformConfigParents(StringView platform) {
  for (const auto& built : FPlatforms) {
    if (SameText(built.first, platform)) return;
  }
  TStringList parents;
  const String suffix = u"_" + String(platform);
  for (int index = 0; index < ConfigKeys().Count(); ++index) {
    const String key = ConfigKeys().ValueAt(index);
    const String parent = BaseConfigParent(key);
    parents.Add(key + suffix + u"=" + key);
    if (parent.empty()) continue;
    parents.Add(key + u"=" + parent + suffix);
    parents.Add(parent + suffix + u"=" + parent);
  }
  FPlatforms.emplace_back(String(platform), std::move(parents));
}

TProjectAnswer TCZCodeGearDelphiSettingsLoader::LoadSettings(StringView projectFile, TCZUseProjectSettings settings,
                                                             TDelphiCompilerOptions& options, StringView platform,
                                                             StringView configuration) {
  try {
    const std::optional<Xml::TDocument> document = LoadProjectSettingsFile(projectFile);
    if (!document) return {.ErrorMessage = u"File does not exist : " + Os::ChangeFileExt(projectFile, GetFileExt())};
    SetCurrentPlatform(platform);
    String key = GetConfigKeyFromName(configuration);
    if (key.empty()) return {.ErrorMessage = u"Configuration : " + configuration + u" - not found in project file"};
    if (!platform.empty()) {
      BuildPlatformConfigParents(platform);
      key += u"_" + String(platform);
    }
    Load(*document, settings, options, platform, key);
    return {.Found = true};
  } catch (const std::exception& error) {
    return {.ErrorMessage = ExceptionMessage(error)};
  }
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
    for (const String& item : SplitAt(styles, u';')) {
      constexpr StringView marker = u"VCLSTYLE|";
      if (const size_t at = FindText(item, marker); at != String::npos) kept.push_back(item.substr(at + marker.size()));
    }
    options.CustomVCLStyles = Join(kept, u";");
  }
  options.WarningsLevel = wsTrue;
  if (settings.Contains(usCompiler)) LoadCompiler(document, options, platform, key);
  if (settings.Contains(usLinker)) LoadLinker(document, options, key);
  if (settings.Contains(usDirectories)) {
    for (const auto& [name, member] : Directories) options.*member = GetCGStringNodeValue(document, DCC, {}, name, key);
  }
  if (settings.Contains(usPackages)) {
    options.UsePackages = GetCGBooleanNodeValue(document, {}, false, u"UsePackages", key);
    options.Packages = LowerCase(GetCGStringNodeValue(document, DCC, {}, u"UsePackage", key));
  }
  if (version >= DelphiXE6) {
    using enum TPlatform;
    for (const TPlatform sdkPlatform : {OSX32, Linux64, OSX64, OSXARM64}) {
      const Xml::TNode node = document.SelectSingleNode(
          Format(u"/def:Project/def:PropertyGroup/def:PlatformSDK[@Condition=\"'$(Platform)'=='%s'\"]",
                 PlatformToString(sdkPlatform)));
      if (node) options.PlatformSDKs[static_cast<size_t>(sdkPlatform)] = Trim(node.Text());
    }
  }
  if (settings.Contains(usCompiler)) LoadWarnings(document, options, key);
}

void TCZCodeGearDelphiSettingsLoader::LoadCompiler(const Xml::TDocument& document, TDelphiCompilerOptions& options,
                                                   StringView platform, const String& key) const {
  const TCompilerVersion version = CompilerVersion();
  using enum TFieldAlign;
  switch (GetCGIntNodeValue(document, DCC, 8, u"Alignment", key)) {
    case 1: options.RecordFieldAlign = fa1; break;
    case 2: options.RecordFieldAlign = fa2; break;
    case 4: options.RecordFieldAlign = fa4; break;
    case 8: options.RecordFieldAlign = fa8; break;
    case 16: options.RecordFieldAlign = fa16; break;
    default: break;
  }
  for (const auto& [name, fallback, member] : CompilerSwitches)
    options.*member = GetCGBooleanNodeValue(document, DCC, fallback, name, key);
  // "true" and "false" are the Boolean and a number is the number, in every version.
  const auto number = [&](StringView name, int fallback) {
    const std::optional<String> text = FindInherited(document, DCC, name, key);
    return text ? SwitchNumber(*text).value_or(fallback) : fallback;
  };
  options.DebugInfo = number(u"DebugInformation", version >= DelphiXE7 ? 2 : 1) > 0;
  switch (number(u"SymbolReferenceInfo", 1)) {
    case 0: options.ReferenceInfo = options.DefinitionsOnly = false; break;
    case 1: options.ReferenceInfo = options.DefinitionsOnly = true; break;
    case 2:
      options.ReferenceInfo = true;
      options.DefinitionsOnly = false;
      break;
    default: break;
  }
  // A text that names no way of inlining leaves it on.
  options.Inlining = FindEnum<TCZInlining>(u"in" + GetCGStringNodeValue(document, DCC, u"On", u"Inlining", key))
                         .value_or(TCZInlining::inOn);
  options.StringChecks = GetCGBooleanNodeValue(document, DCC, true, u"StringChecks", key);
  options.ShowHints = GetCGBooleanNodeValue(document, DCC, true, u"Hints", key);
  options.ShowWarnings = GetCGBooleanNodeValue(document, DCC, true, u"Warnings", key);
  options.WarningsLevel = GetCGTriStateNodeValue(document, DCC, wsTrue, u"Warnings", key);
  options.UnitAliases = GetCGStringNodeValue(document, DCC, DefaultUnitAliases, u"UnitAlias", key);
  String prefixes = GetCGStringNodeValue(document, DCC, {}, u"Namespace", key);
  String defaults;
  if (version >= DelphiXE2) {
    const Xml::TNode framework = document.SelectSingleNode(u"/def:Project/def:PropertyGroup/def:FrameworkType");
    options.FrameworkType =
        FindEnum<TFrameWorkType>(framework ? Trim(framework.Text()) : String(u"None")).value_or(TFrameWorkType::None);
    defaults = GetNamespacePrefixes(version, PlatformNamed(platform), options.FrameworkType);
  }
  if (!prefixes.empty()) prefixes += u";";
  options.NamespacePrefixes = DeDupeNamespacePrefixes(prefixes + defaults);
  options.GenerateDocumentation = GetCGBooleanNodeValue(document, DCC, false, u"OutputXMLDocumentation", key);
  options.DefaultNamespace = GetCGStringNodeValue(document, DCC, {}, u"DefaultNamespace", key);
}

void TCZCodeGearDelphiSettingsLoader::LoadLinker(const Xml::TDocument& document, TDelphiCompilerOptions& options,
                                                 const String& key) const {
  if (const int map = GetCGIntNodeValue(document, DCC, 0, u"MapFile", key); map >= 0 && map <= 3)
    options.Mapfile = static_cast<TMapFileType>(map);
  const String output = GetCGStringNodeValue(document, DCC, {}, u"CBuilderOutput", key);
  const auto setOutput = [&options](TLinkerOutputType type, bool namespaces, bool exportAll, bool hpp) {
    options.LinkerOutput = type;
    options.IncludeNamespaces = namespaces;
    options.ExportAllSymbols = exportAll;
    options.GenerateHPP = hpp;
  };
  using enum TLinkerOutputType;
  if (SameText(output, u"all")) {
    setOutput(loGenerateAllCBuilder, true, true, true);
  } else if (output.empty()) {
    setOutput(loGenerateDCU, false, false, false);
  } else if (output == u"J") {
    setOutput(loGenerateCOBJ, false, false, false);
  } else if (output.find(u"JP") != String::npos) {
    setOutput(loGenerateCPlusObj, output.find(u'N') != String::npos, output.find(u'E') != String::npos,
              output.find(u'H') != String::npos);
  }
  options.IncludeTD32 = GetCGBooleanNodeValue(document, DCC, false, u"DebugInfoInExe", key);
  options.ExternalTD32 = GetCGBooleanNodeValue(document, DCC, false, u"DebugInfoInTds", key);
  options.IncludeRemoteSymbols = GetCGBooleanNodeValue(document, DCC, false, u"RemoteDebug", key);
  options.MinStackSize = static_cast<uint32_t>(GetCGIntNodeValue(document, DCC, 16384, u"MinStackSize", key));
  options.MaxStackSize = static_cast<uint32_t>(GetCGIntNodeValue(document, DCC, 1048576, u"MaxStackSize", key));
  options.ImageBase = HexNumber(GetCGStringNodeValue(document, DCC, u"00400000", u"ImageBase", key));
  options.ExeDescription = GetCGStringNodeValue(document, DCC, {}, u"Description", key);
  options.ConsoleApp = GetCGBooleanNodeValue(document, DCC, false, u"ConsoleTarget", key);
}

void TCZCodeGearDelphiSettingsLoader::LoadWarnings(const Xml::TDocument& document, TDelphiCompilerOptions& options,
                                                   const String& key) const {
  options.CompilerWarnings.Clear();
  for (const TCompilerWarning& warning : Warnings) {
    const TCodeGearTriState fallback = warning.On ? wsTrue : wsFalse;
    const TCodeGearTriState state = GetCGTriStateNodeValue(document, DCC, fallback, warning.Name, key);
    if (state != fallback)
      options.CompilerWarnings.Add(PrefixFromTriState(state) + warning.Name + u"=" + IntToStr(static_cast<int>(state)));
  }
}

std::unique_ptr<ICZDelphiSettingsLoader> CreateSettingsLoader(TCompilerVersion version) {
  if (version < Delphi2009 || IsBCB(version)) return nullptr;
  return std::make_unique<TCZCodeGearDelphiSettingsLoader>(version);
}

}  // namespace Norvik::DelphiPackage
