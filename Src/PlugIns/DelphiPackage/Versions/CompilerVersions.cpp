#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TPlatform;
using enum TCompilerVersion;

constexpr TPlatform GroupA[] = {Win32};
constexpr TPlatform GroupB[] = {Win32, Win64};
constexpr TPlatform GroupC[] = {Win32, Win64, OSX32};
constexpr TPlatform GroupD[] = {Win32, Win64, OSX32, Linux64};
constexpr TPlatform GroupE[] = {Win32, Win64, OSX32, OSX64, Linux64};
constexpr TPlatform GroupF[] = {Win32, Win64, OSX64, Linux64};
constexpr TPlatform GroupG[] = {Win32, Win64, OSX64, OSXARM64, Linux64};
constexpr TPlatform GroupH[] = {Win32, Win64, Win64x, OSX64, OSXARM64, Linux64};

constexpr StringView Borland = u"Software\\Borland\\Delphi\\";
constexpr StringView BorlandBDS = u"Software\\Borland\\BDS\\";
constexpr StringView CodeGear = u"Software\\CodeGear\\BDS\\";
constexpr StringView Embarcadero = u"Software\\Embarcadero\\BDS\\";

constexpr TVersionRow Rows[] = {
    {Delphi3, u"Delphi 3", u"3.0", Borland, u"DELPHI3", {}, 3, GroupA, u"D3"},
    {Delphi4, u"Delphi 4", u"4.0", Borland, u"DELPHI4", {}, 4, GroupA, u"D4"},
    {Delphi5, u"Delphi 5", u"5.0", Borland, u"DELPHI5", {}, 5, GroupA, u"D5"},
    {Delphi6, u"Delphi 6", u"6.0", Borland, u"DELPHI6", {}, 6, GroupA, u"D6"},
    {Delphi7, u"Delphi 7", u"7.0", Borland, u"DELPHI7", {}, 7, GroupA, u"D7"},
    {BCB3, u"C++ Builder 3", {}, {}, u"DELPHI3", {}, 3, GroupA, u"BCB3"},
    {BCB4, u"C++ Builder 4", {}, {}, u"DELPHI4", {}, 4, GroupA, u"BCB4"},
    {BCB5, u"C++ Builder 5", {}, {}, u"DELPHI5", {}, 5, GroupA, u"BCB5"},
    {BCB6, u"C++ Builder 6", {}, {}, u"DELPHI6", {}, 6, GroupA, u"BCB6"},
    {BCB7, u"C++ Builder 7", {}, {}, u"DELPHI7", {}, 7, GroupA, {}},
    {Delphi2005, u"Delphi 2005", u"3.0", BorlandBDS, u"DELPHI2005", {}, 9, GroupA, u"D2005"},
    {Delphi2006, u"Delphi 2006", u"4.0", BorlandBDS, u"DELPHI2006", {}, 10, GroupA, u"D2006"},
    {Delphi2007, u"Delphi 2007", u"5.0", BorlandBDS, u"DELPHI2007", {}, 11, GroupA, u"D2007"},
    {Delphi2009, u"Delphi 2009", u"6.0", CodeGear, u"DELPHI2009", {}, 12, GroupA, u"D2009"},
    {Delphi2010, u"Delphi 2010", u"7.0", CodeGear, u"DELPHI2010", {}, 14, GroupA, u"D2010"},
    {DelphiXE, u"Delphi XE", u"8.0", Embarcadero, u"DELPHIXE", {}, 15, GroupA, u"DXE"},
    {DelphiXE2, u"Delphi XE2", u"9.0", Embarcadero, u"DELPHIXE2", u"XE2", 16, GroupB, u"DXE2"},
    {DelphiXE3, u"Delphi XE3", u"10.0", Embarcadero, u"DELPHIXE3", u"XE3", 17, GroupB, u"DXE3"},
    {DelphiXE4, u"Delphi XE4", u"11.0", Embarcadero, u"DELPHIXE4", u"XE4", 18, GroupB, u"DXE4"},
    {DelphiXE5, u"Delphi XE5", u"12.0", Embarcadero, u"DELPHIXE5", u"XE5", 19, GroupB, u"DXE5"},
    {DelphiXE6, u"Delphi XE6", u"14.0", Embarcadero, u"DELPHIXE6", u"XE6", 20, GroupB, u"DXE6"},
    {DelphiXE7, u"Delphi XE7", u"15.0", Embarcadero, u"DELPHIXE7", u"XE7", 21, GroupB, u"DXE7"},
    {DelphiXE8, u"Delphi XE8", u"16.0", Embarcadero, u"DELPHIXE8", u"XE8", 22, GroupC, u"DXE8"},
    {Delphi10Seattle, u"Delphi 10 Seattle", u"17.0", Embarcadero, u"DELPHI10SEATTLE", u"10.0", 23, GroupC,
     u"D10Seattle"},
    {Delphi10Berlin, u"Delphi 10.1 Berlin", u"18.0", Embarcadero, u"DELPHI10BERLIN", u"10.1", 24, GroupC, u"D10Berlin"},
    {Delphi10Tokyo, u"Delphi 10.2 Tokyo", u"19.0", Embarcadero, u"DELPHI10TOKYO", u"10.2", 25, GroupD, u"D10Tokyo"},
    {Delphi10_3, u"Delphi 10.3 Rio", u"20.0", Embarcadero, u"DELPHI10RIO", u"10.3", 26, GroupE, u"D10Rio"},
    {Delphi10_4, u"Delphi 10.4 Sydney", u"21.0", Embarcadero, u"DELPHI10SYDNEY", u"10.4", 27, GroupF, u"D10Sydney"},
    {Delphi11, u"Delphi 11", u"22.0", Embarcadero, u"DELPHI11", u"11.0", 28, GroupG, u"D11"},
    {Delphi12, u"Delphi 12", u"23.0", Embarcadero, u"DELPHI12", u"12.0", 29, GroupH, u"D12"},
    {Delphi13, u"Delphi 13", u"37.0", Embarcadero, u"DELPHI13", u"13.0", 37, GroupH, u"D13"},
};
static_assert(std::size(Rows) == CompilerVersionCount);

}  // namespace

std::span<const TVersionRow> VersionRows() { return Rows; }

const TVersionRow& VersionRow(TCompilerVersion version) {
  const auto index = static_cast<size_t>(version);
  if (index >= std::size(Rows)) throw Exception(u"New compiler version not handled!");
  return Rows[index];
}

String IdeKey(TCompilerVersion version) {
  const TVersionRow& row = VersionRow(version);
  return row.KeyStem.empty() ? String() : row.KeyStem + row.RegistryVersion;
}

String EnvVarsKey(TCompilerVersion version) {
  if (version == Delphi2005) return u"ReadD9EnvVars";
  if (version < Delphi6 || (IsBCB(version) && version != BCB6)) return {};
  return u"Read" + VersionRow(version).OptionStem + u"EnvVars";
}

bool HasPlatform(TCompilerVersion version, TPlatform platform) {
  return std::ranges::find(VersionRow(version).Platforms, platform) != VersionRow(version).Platforms.end();
}

StringView PlatformToString(TPlatform platform) { return EnumName(platform); }

String CompilerVersionToVariablePrefix(TCompilerVersion version) {
  if (static_cast<size_t>(version) >= std::size(Rows)) throw EArgumentException(u"Unknown Delphi Version to Name");
  return String(Rows[static_cast<size_t>(version)].VariablePrefix);
}

String CompilerVersionToZarnString(TCompilerVersion version) {
  if (version < DelphiXE2) throw Exception(u"Invalid compiler version for Zarn variables");
  return String(VersionRow(version).Zarn);
}

StringView PrefixFromTriState(TCodeGearTriState state) {
  constexpr StringView prefixes[] = {u"-w-", u"-w+", u"-w^"};
  return prefixes[static_cast<size_t>(state)];
}

StringView NameFromTriState(TCodeGearTriState state) {
  constexpr StringView names[] = {u"False", u"True", u"Error"};
  return names[static_cast<size_t>(state)];
}

TCodeGearTriState TriStateFromPrefix(StringView text) {
  const String prefix = LowerCase(text.substr(0, 3));
  if (prefix == u"-w+") return TCodeGearTriState::wsTrue;
  if (prefix == u"-w^") return TCodeGearTriState::wsError;
  return TCodeGearTriState::wsFalse;
}

TCodeGearTriState TriStateFromName(StringView text) {
  if (SameText(text, u"true")) return TCodeGearTriState::wsTrue;
  if (SameText(text, u"error")) return TCodeGearTriState::wsError;
  return TCodeGearTriState::wsFalse;
}

String GetNamespacePrefixes(TCompilerVersion version, TPlatform platform, TFrameWorkType framework) {
  if (version < DelphiXE2 || version > Delphi13) return {};
  String result = u"System;Xml;Data;Datasnap;Web;Soap;";
  switch (platform) {
    case Win32: result += u"Winapi;System.Win;Data.Win;Web.Win;Soap.Win;Bde;"; break;
    case Win64: result += u"Winapi;System.Win;Data.Win;Web.Win;Soap.Win;"; break;
    case OSX32:
    case OSX64:
    case OSXARM64: result += u"System.Mac;Macapi;Posix;"; break;
    default: break;
  }
  if (framework == TFrameWorkType::VCL) result += u"Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;Vcl.Shell;";
  if (framework == TFrameWorkType::FMX) result += u"FMX;";
  return result;
}

String DelphiToZarnCompilerVersionString(StringView value) {
  const std::optional<TCompilerVersion> version = FindEnum<TCompilerVersion>(value);
  if (!version || *version < DelphiXE2) throw Exception(u"Invalid Delphi Compiler Version : " + value);
  if (*version >= Delphi10Seattle && *version <= Delphi10Tokyo) return String(VersionRow(*version).Zarn);
  String name(EnumName(*version).substr(6));
  if (const size_t at = name.find(u'_'); at != String::npos) name[at] = u'.';
  return name;
}

int ZarnCompilerToDelphiCompilerVersion(StringView value) {
  if (value == u"10.0") return static_cast<int>(Delphi10Seattle);
  if (value == u"10.1") return static_cast<int>(Delphi10Berlin);
  if (value == u"10.2") return static_cast<int>(Delphi10Tokyo);
  String name(value);
  // The package's own strings for 11 to 13 carry ".0", which no version name does.
  if (name.ends_with(u".0")) name.resize(name.size() - 2);
  if (const size_t at = name.find(u'.'); at != String::npos) name[at] = u'_';
  return StringToDelphiCompilerVersion(u"Delphi" + name);
}

int StringToDelphiCompilerVersion(StringView value) { return EnumInfo<TCompilerVersion>().Find(value).value_or(-1); }

int StringToDelphiPlatform(StringView value) { return EnumInfo<TPlatform>().Find(value).value_or(-1); }

}  // namespace Norvik::DelphiPackage
