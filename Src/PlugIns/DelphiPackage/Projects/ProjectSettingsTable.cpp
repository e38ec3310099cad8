/*
 * Fills the compiler options from a project file of one of four kinds, by walking tables that pair
 * an option with its name in each format and a fallback. LoadProjectSettings picks a row's name by
 * the source's kind, asks the source for the value and stores it, group by group. The map file and
 * symbol reference switches follow the rows of their groups, and then the source's LoadOwn, which
 * can therefore replace what the rows stored. Warnings come last. A group that was not asked for
 * is skipped.
 */
#include "PlugIns/DelphiPackage/Projects/ProjectSettingsTable.h"

#include <charconv>

#include "Platform/Rtl/Convert.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCZUseProjectSetting;
using enum TProjectFileKind;
using enum TCodeGearTriState;
using T = TDelphiCompilerOptions;

/// Which generations of ".dproj" read a switch by its row; the other reads it in a form of its own, or not at all.
enum class TDproj : uint8_t { Both, Only2007, Only2009 };

/// Where each generation keeps a switch: the name after "DCC_" in a ".dproj", the key in the ".dof" section of its
/// group and the name in the ".bdsproj" section of its group. An empty name: that generation has no such row.
struct TNames {
  StringView Dproj, Dof, Bdsproj;
  // Limits the ".dproj" name alone; the ".dof" and ".bdsproj" names count whatever it says.
  TDproj Form{TDproj::Both};
};

// An empty result makes the loops in LoadProjectSettings skip the row, so the field does not even
// get its fallback. DebugInformation, marked Only2007, has its name for Dproj2007 and none for
// Dproj.
StringView NameIn(const TNames& names, TProjectFileKind kind) {
  switch (kind) {
    case Dof: return names.Dof;
    case Bdsproj: return names.Bdsproj;
    case Dproj2007: return names.Form == TDproj::Only2009 ? StringView() : names.Dproj;
    case Dproj: return names.Form == TDproj::Only2007 ? StringView() : names.Dproj;
  }
  return {};
}

// Value is the type of the fallback and Member that of the field. They differ for text, where the
// fallback is a view that a constexpr table can hold and the field is a String.
template <class Value, class Member = Value>
struct TRow {
  TCZUseProjectSetting Group;
  TNames Names;
  Value Fallback;
  // As a pointer to member it lets one loop store each row's value into a different field.
  Member T::*Field;
};

// One fallback serves all the generations that have the row, and is stored when the file lacks the
// switch. UsePackages has no ".dproj" name, so for those files the rows leave its field alone.
constexpr TRow<bool> BoolRows[] = {
    {usCompiler, {u"FullBooleanEvaluations", u"B", u"B"}, false, &T::BoolEval},
    {usCompiler, {u"AssertionsAtRuntime", u"C", u"C"}, true, &T::Assertions},
    {usCompiler, {u"DebugInformation", u"D", u"D", TDproj::Only2007}, true, &T::DebugInfo},
    {usCompiler, {u"DebugDCUs", {}, {}}, false, &T::UseDebugDCU},
    {usCompiler, {u"LongStrings", u"H", u"H"}, true, &T::HugeStrings},
    {usCompiler, {u"IOChecking", u"I", u"I"}, true, &T::IOChecking},
    {usCompiler, {u"WriteableConstants", u"J", u"J"}, false, &T::AssignableConst},
    {usCompiler, {u"LocalDebugSymbols", u"L", u"L"}, true, &T::LocalSymbols},
    {usCompiler, {u"Optimize", u"O", u"O"}, true, &T::Optimisation},
    {usCompiler, {u"OpenStringParams", u"P", u"P"}, true, &T::OpenStrings},
    {usCompiler, {u"IntegerOverflowCheck", u"Q", u"Q"}, false, &T::OverflowChecking},
    {usCompiler, {u"RangeChecking", u"R", u"R"}, false, &T::RangeChecking},
    {usCompiler, {u"TypedAtParameter", u"T", u"T"}, false, &T::TypedPointers},
    {usCompiler, {u"PentiumSafeDivide", u"U", u"U"}, false, &T::SafeDivide},
    {usCompiler, {u"StrictVarStrings", u"V", u"V"}, true, &T::VarStringChecks},
    {usCompiler, {u"GenerateStackFrames", u"W", u"W"}, false, &T::StackFrames},
    {usCompiler, {u"ExtendedSyntax", u"X", u"X"}, true, &T::ExtendedSyntax},
    {usCompiler, {u"StringChecks", {}, {}, TDproj::Only2009}, true, &T::StringChecks},
    {usCompiler, {u"Hints", u"Showhints", u"ShowHints"}, true, &T::ShowHints},
    {usCompiler, {u"Warnings", u"ShowWarnings", u"ShowWarnings"}, true, &T::ShowWarnings},
    {usCompiler, {u"OutputXMLDocumentation", {}, u"GenerateDocumentation"}, false, &T::GenerateDocumentation},
    {usLinker, {u"DebugInfoInExe", u"DebugInfo", u"DebugInfo"}, false, &T::IncludeTD32},
    {usLinker, {u"DebugInfoInTds", {}, {}, TDproj::Only2009}, false, &T::ExternalTD32},
    {usLinker, {u"RemoteDebug", u"RemoteSymbols", u"RemoteSymbols"}, false, &T::IncludeRemoteSymbols},
    {usLinker, {u"ConsoleTarget", {}, {}}, false, &T::ConsoleApp},
    {usPackages, {{}, u"UsePackages", u"UsePackages"}, false, &T::UsePackages},
};

// With an empty fallback a missing entry clears the field, so that text from an earlier load does
// not stay behind.
constexpr TRow<StringView, String> TextRows[] = {
    {usCompiler, {u"UnitAlias", {}, {}}, DefaultUnitAliases, &T::UnitAliases},
    {usCompiler, {u"Namespace", {}, u"NamespacePrefix", TDproj::Only2007}, {}, &T::NamespacePrefixes},
    {usCompiler, {u"DefaultNamespace", {}, u"DefaultNamespace"}, {}, &T::DefaultNamespace},
    {usLinker, {u"Description", u"ExeDescription", u"ExeDescription"}, {}, &T::ExeDescription},
    {usDirectories, {u"UnitSearchPath", u"SearchPath", u"SearchPath"}, {}, &T::SearchPath},
    {usDirectories, {u"Define", u"Conditionals", u"Conditionals"}, {}, &T::Conditionals},
    {usDirectories, {u"ExeOutput", u"OutputDir", u"OutputDir"}, {}, &T::OutputDir},
    {usDirectories, {u"DcuOutput", u"UnitOutputDir", u"UnitOutputDir"}, {}, &T::UnitOutputDir},
    {usDirectories, {u"BplOutput", u"PackageDLLOutputDir", u"PackageDLLOutputDir"}, {}, &T::BPLOutputDir},
    {usDirectories, {u"DcpOutput", u"PackageDCPOutputDir", u"PackageDCPOutputDir"}, {}, &T::DCPOutputDir},
    {usDirectories, {u"ObjOutput", {}, {}, TDproj::Only2009}, {}, &T::OBJOutputDir},
    {usDirectories, {u"BpiOutput", {}, {}, TDproj::Only2009}, {}, &T::BPIOutputDir},
    {usDirectories, {u"HppOutput", {}, {}, TDproj::Only2009}, {}, &T::HPPOutputDir},
    {usPackages, {u"UsePackage", u"Packages", u"Packages"}, {}, &T::Packages},
};

// ImageBase has no ".dproj" name here because LoadDprojLinker reads it as hexadecimal text. The
// fallbacks pass through int on their way to the source, so they have to fit one.
constexpr TRow<uint32_t> NumberRows[] = {
    {usLinker, {u"MinStackSize", u"MinStackSize", u"MinStackSize", TDproj::Only2009}, 16384, &T::MinStackSize},
    {usLinker, {u"MaxStackSize", u"MaxStackSize", u"MaxStackSize", TDproj::Only2009}, 1048576, &T::MaxStackSize},
    {usLinker, {{}, u"ImageBase", u"ImageBase"}, 0x400000, &T::ImageBase},
};

// Not a table row, since the number has to be checked against the range of TMapFileType before it
// is stored.
constexpr TNames MapFile{u"MapFile", u"MapFile", u"MapFile"};
// Not a table row either, since one level sets two fields, ReferenceInfo and DefinitionsOnly.
constexpr TNames ReferenceInfo{u"SymbolReferenceInfo", u"Y", u"Y"};

// Other text, even "yes" or "-1", is false; callers use their fallback only when there is no text
// at all.
bool IsTrue(StringView text) { return text == u"1" || SameText(text, u"true"); }

/// A hexadecimal number of up to 32 bits; 0 for other text.
uint32_t HexNumber(StringView text) {
  const std::string digits = ToUtf8(text);
  uint32_t value = 0;
  // from_chars accepts no "0x" or "$" in front: "00400000" gives 4194304, while "0x400000" stops
  // at the "x" and so gives 0. "100000000" needs 33 bits and gives 0 as well.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : 0;
}

/// The compiler's warnings: a line for each state that differs from the warning's default, which in a ".dof" is on
/// for every warning. The symbols of a library are only ever switched off: an error for them gives no line.
void LoadWarnings(const TSettingsSource& source, TDelphiCompilerOptions& options) {
  const TProjectFileKind kind = source.Kind();
  // Emptied first, so that the list ends up with the lines of this source alone.
  options.CompilerWarnings.Clear();
  for (const auto& [name, description, on, key, since] : CompilerWarnings()) {
    // Passes over a warning newer than the file's format. This test and the choice between key and
    // name below rely on the kinds being ordered from oldest to newest.
    if (since > kind) continue;
    const TCodeGearTriState fallback = on || kind == Dof ? wsTrue : wsFalse;
    const TCodeGearTriState state = source.Warning(kind <= Bdsproj ? key : name, fallback);
    if (name == u"SYMBOL_LIBRARY" && state != wsFalse) continue;
    // The number after "=" is the enumerator's own value, so renumbering TCodeGearTriState would
    // change these lines.
    if (state != fallback)
      options.CompilerWarnings.Add(PrefixFromTriState(state) + name + u"=" + IntToStr(static_cast<int>(state)));
  }
}

}  // namespace

// An entry that is present but empty stays empty; the fallback stands in for a missing one alone.
String TSettingsSource::List(TCZUseProjectSetting group, StringView name, StringView fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? *text : String(fallback);
}

// This reading gives on or off alone, and the fallback only when the entry is missing.
TCodeGearTriState TSettingsSource::Warning(StringView name, TCodeGearTriState fallback) const {
  const std::optional<String> text = Text(usCompiler, name);
  return !text ? fallback : IsTrue(*text) ? wsTrue : wsFalse;
}

bool TSettingsSource::Bool(TCZUseProjectSetting group, StringView name, bool fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? IsTrue(*text) : fallback;
}

int TSettingsSource::Int(TCZUseProjectSetting group, StringView name, int fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? TryStrToInt(*text).value_or(fallback) : fallback;
}

// Serves a switch that may be written as a Boolean or as a level: "true" gives 1, "false" gives 0,
// "2" gives 2, and text that is none of these gives the fallback.
int TSettingsSource::Number(TCZUseProjectSetting group, StringView name, int fallback) const {
  const std::optional<String> text = Text(group, name);
  if (!text) return fallback;
  if (SameText(*text, u"true")) return 1;
  if (SameText(*text, u"false")) return 0;
  return TryStrToInt(*text).value_or(fallback);
}

// An alignment that is not listed, or 16 without has16, leaves the field as it was, so a default
// has to be in place beforehand.
void SetRecordFieldAlign(TDelphiCompilerOptions& options, int alignment, bool has16) {
  using enum TFieldAlign;
  switch (alignment) {
    case 1: options.RecordFieldAlign = fa1; break;
    case 2: options.RecordFieldAlign = fa2; break;
    case 4: options.RecordFieldAlign = fa4; break;
    case 8: options.RecordFieldAlign = fa8; break;
    case 16:
      if (has16) options.RecordFieldAlign = fa16;
      break;
    default: break;
  }
}

// Sets the four fields together, so that no flag of an earlier output type remains beside the new
// one.
void SetLinkerOutput(TDelphiCompilerOptions& options, TLinkerOutputType type, bool includeNamespaces,
                     bool exportAllSymbols, bool generateHPP) {
  options.LinkerOutput = type;
  options.IncludeNamespaces = includeNamespaces;
  options.ExportAllSymbols = exportAllSymbols;
  options.GenerateHPP = generateHPP;
}

void LoadDprojLinker(const TSettingsSource& source, TDelphiCompilerOptions& options) {
  const String output = source.List(usLinker, u"CBuilderOutput", {});
  using enum TLinkerOutputType;
  if (SameText(output, u"all")) {
    SetLinkerOutput(options, loGenerateAllCBuilder, true, true, true);
  } else if (output.empty()) {
    SetLinkerOutput(options, loGenerateDCU, false, false, false);
  } else if (output == u"J") {
    SetLinkerOutput(options, loGenerateCOBJ, false, false, false);
  } else if (output.find(u"JP") != String::npos) {
    // The letters are looked for one by one and in upper case: "JPHN" sets GenerateHPP and
    // IncludeNamespaces but not ExportAllSymbols. Text that fits none of the branches leaves all
    // four fields alone.
    SetLinkerOutput(options, loGenerateCPlusObj, output.find(u'N') != String::npos, output.find(u'E') != String::npos,
                    output.find(u'H') != String::npos);
  }
  // The fallback goes through the same hexadecimal reading and comes to 0x400000, as in the row
  // for the older formats. Text that is not a hexadecimal number gives 0, not this default.
  options.ImageBase = HexNumber(source.List(usLinker, u"ImageBase", u"00400000"));
}

void LoadProjectSettings(const TSettingsSource& source, TCZUseProjectSettings settings,
                         TDelphiCompilerOptions& options) {
  const TProjectFileKind kind = source.Kind();
  for (const TCZUseProjectSetting group : {usCompiler, usLinker, usDirectories, usPackages}) {
    if (!settings.Contains(group)) continue;
    for (const auto& [rowGroup, names, fallback, member] : BoolRows) {
      if (const StringView name = NameIn(names, kind); rowGroup == group && !name.empty())
        options.*member = source.Bool(group, name, fallback);
    }
    for (const auto& [rowGroup, names, fallback, member] : TextRows) {
      if (const StringView name = NameIn(names, kind); rowGroup == group && !name.empty())
        options.*member = source.List(group, name, fallback);
    }
    for (const auto& [rowGroup, names, fallback, member] : NumberRows) {
      if (const StringView name = NameIn(names, kind); rowGroup == group && !name.empty())
        options.*member = static_cast<uint32_t>(source.Int(group, name, static_cast<int>(fallback)));
    }
    if (group == usCompiler) {
      // Every generation but the oldest reads the switch as a Boolean first; a level outside 0 to 2 leaves that.
      const StringView name = NameIn(ReferenceInfo, kind);
      // "2" is false here, and its level then turns ReferenceInfo on without DefinitionsOnly. "5"
      // is false too and fits no case, so that stays. A missing switch gives true and then level
      // 1, which sets both fields.
      if (kind != Dof) options.ReferenceInfo = source.Bool(group, name, true);
      switch (source.Number(group, name, 1)) {
        case 0: options.ReferenceInfo = options.DefinitionsOnly = false; break;
        case 1: options.ReferenceInfo = options.DefinitionsOnly = true; break;
        case 2:
          options.ReferenceInfo = true;
          options.DefinitionsOnly = false;
          break;
        default: break;
      }
    }
    if (group == usLinker) {
      // The range is checked before the cast, so 4 leaves Mapfile unchanged. A missing entry
      // counts as 0 and does set it.
      if (const int map = source.Int(group, NameIn(MapFile, kind), 0); map >= 0 && map <= 3)
        options.Mapfile = static_cast<TMapFileType>(map);
    }
    // Has to follow the rows, whose values it may replace, and precede the lower-casing, so that
    // package names it stores are lower-cased too.
    source.LoadOwn(group, options);
    if (group == usPackages) options.Packages = LowerCase(options.Packages);
  }
  // Warnings belong to the compiler group; when that is not asked for, the existing list is not
  // even cleared.
  if (settings.Contains(usCompiler)) LoadWarnings(source, options);
}

}  // namespace Norvik::DelphiPackage
