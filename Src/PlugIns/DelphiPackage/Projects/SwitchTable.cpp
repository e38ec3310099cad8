/*
 * Holds the tables that name each switch in every generation of project file, and the walk that
 * copies them into the compiler options. LoadProjectSettings goes through the wanted groups in a
 * fixed order; for each row of the group it takes the name for the source's generation, asks the
 * source for the value and stores it through a member pointer. Switches that need more than one
 * plain value are handled after the rows, then the source adds what it keeps in its own form. The
 * warnings come last, from a table of their own. The small readers of TSettingsSource turn texts
 * into values, and most of them rest on its Text method.
 */
#include "PlugIns/DelphiPackage/Projects/SwitchTable.h"

#include <charconv>

#include "Platform/Rtl/Convert.h"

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
  // Matters only for the two ".dproj" generations; NameIn ignores it for the older files.
  TDproj Form = TDproj::Both;
};

// Gives the name under which a file of this kind keeps the switch, or an empty one when its row
// must be passed over. DebugInformation, marked Only2007, is found for Dproj2007 but comes back
// empty for Dproj, where the loader reads it as a level instead.
StringView NameIn(const TNames& names, TProjectFileKind kind) {
  switch (kind) {
    case Dof: return names.Dof;
    case Bdsproj: return names.Bdsproj;
    case Dproj2007: return names.Form == TDproj::Only2009 ? StringView() : names.Dproj;
    case Dproj: return names.Form == TDproj::Only2007 ? StringView() : names.Dproj;
  }
  return {};
}

// One switch: its group, its names, the value for a file that does not set it, and the option it
// fills. Member differs from Value for texts, whose fallback is a view while the option is a
// String.
template <class Value, class Member = Value>
struct TRow {
  TCZUseProjectSetting Group;
  TNames Names;
  Value Fallback;
  Member T::*Field;
};

// A switch that is plainly on or off needs only a row here. A row without a name for the file's
// generation leaves its option untouched, so StringChecks keeps its earlier value when a ".dof" is
// read.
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

// These are read through List, so a source that merges lists along its parents does so for each of
// them. Namespace is left to the loader for Delphi 2009 and later, which also adds the default
// prefixes.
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

// ImageBase has no ".dproj" name here because LoadDprojLinker reads it there as hexadecimal text,
// which Int is not asked to do.
constexpr TRow<uint32_t> NumberRows[] = {
    {usLinker, {u"MinStackSize", u"MinStackSize", u"MinStackSize", TDproj::Only2009}, 16384, &T::MinStackSize},
    {usLinker, {u"MaxStackSize", u"MaxStackSize", u"MaxStackSize", TDproj::Only2009}, 1048576, &T::MaxStackSize},
    {usLinker, {{}, u"ImageBase", u"ImageBase"}, 0x400000, &T::ImageBase},
};

// Kept out of the number rows because its value becomes an enumeration and has to be checked
// against a range first.
constexpr TNames MapFile{u"MapFile", u"MapFile", u"MapFile"};
// Kept out of the tables because one text sets two options, ReferenceInfo and DefinitionsOnly.
constexpr TNames ReferenceInfo{u"SymbolReferenceInfo", u"Y", u"Y"};

/// The compiler's warnings in the order of their lines: the identifier, whether it is on by default, the key of the
/// ".dof" and ".bdsproj" files, and the oldest generation of project file that has it.
struct TWarning {
  StringView Name;
  bool On;
  // May be empty only when Since is Dproj2007 or later, as the older files are asked by this key.
  StringView Key;
  TProjectFileKind Since;
};
// The order here is the order of the lines in CompilerWarnings, so a new warning belongs where its
// line should appear.
constexpr TWarning Warnings[] = {
    {u"SYMBOL_DEPRECATED", true, u"SymbolDeprecated", Dof},
    {u"SYMBOL_LIBRARY", true, u"SymbolLibrary", Dof},
    {u"SYMBOL_PLATFORM", true, u"SymbolPlatform", Dof},
    {u"SYMBOL_EXPERIMENTAL", true, u"SymbolExperimental", Bdsproj},
    {u"UNIT_LIBRARY", true, u"UnitLibrary", Dof},
    {u"UNIT_PLATFORM", true, u"UnitPlatform", Dof},
    {u"UNIT_DEPRECATED", true, u"UnitDeprecated", Dof},
    {u"UNIT_EXPERIMENTAL", true, u"UnitExperimental", Bdsproj},
    {u"HRESULT_COMPAT", true, u"HResultCompat", Dof},
    {u"HIDING_MEMBER", true, u"HidingMember", Dof},
    {u"HIDDEN_VIRTUAL", true, u"HiddenVirtual", Dof},
    {u"GARBAGE", true, u"Garbage", Dof},
    {u"BOUNDS_ERROR", true, u"BoundsError", Dof},
    {u"ZERO_NIL_COMPAT", true, u"ZeroNilCompat", Dof},
    {u"STRING_CONST_TRUNCED", true, u"StringConstTruncated", Dof},
    {u"FOR_LOOP_VAR_VARPAR", true, u"ForLoopVarVarPar", Dof},
    {u"TYPED_CONST_VARPAR", true, u"TypedConstVarPar", Dof},
    {u"ASG_TO_TYPED_CONST", true, u"AsgToTypedConst", Dof},
    {u"CASE_LABEL_RANGE", true, u"CaseLabelRange", Dof},
    {u"FOR_VARIABLE", true, u"ForVariable", Dof},
    {u"CONSTRUCTING_ABSTRACT", true, u"ConstructingAbstract", Dof},
    {u"COMPARISON_FALSE", true, u"ComparisonFalse", Dof},
    {u"COMPARISON_TRUE", true, u"ComparisonTrue", Dof},
    {u"COMPARING_SIGNED_UNSIGNED", true, u"ComparingSignedUnsigned", Dof},
    {u"COMBINING_SIGNED_UNSIGNED", true, u"CombiningSignedUnsigned", Dof},
    {u"UNSUPPORTED_CONSTRUCT", true, u"UnsupportedConstruct", Dof},
    {u"FILE_OPEN", true, u"FileOpen", Dof},
    {u"FILE_OPEN_UNITSRC", true, u"FileOpenUnitSrc", Dof},
    {u"BAD_GLOBAL_SYMBOL", true, u"BadGlobalSymbol", Dof},
    {u"DUPLICATE_CTOR_DTOR", true, u"DuplicateConstructorDestructor", Dof},
    {u"INVALID_DIRECTIVE", true, u"InvalidDirective", Dof},
    {u"PACKAGE_NO_LINK", true, u"PackageNoLink", Dof},
    {u"PACKAGED_THREADVAR", true, u"PackageThreadVar", Dof},
    {u"IMPLICIT_IMPORT", true, u"ImplicitImport", Dof},
    {u"HPPEMIT_IGNORED", true, u"HPPEMITIgnored", Dof},
    {u"NO_RETVAL", true, u"NoRetVal", Dof},
    {u"USE_BEFORE_DEF", true, u"UseBeforeDef", Dof},
    {u"FOR_LOOP_VAR_UNDEF", true, u"ForLoopVarUndef", Dof},
    {u"UNIT_NAME_MISMATCH", true, u"UnitNameMismatch", Dof},
    {u"NO_CFG_FILE_FOUND", true, u"NoCFGFileFound", Dof},
    {u"MESSAGE_DIRECTIVE", true, u"MessageDirective", Dof},
    {u"IMPLICIT_VARIANTS", true, u"ImplicitVariants", Dof},
    {u"UNICODE_TO_LOCALE", true, u"UnicodeToLocale", Dof},
    {u"LOCALE_TO_UNICODE", true, u"LocaleToUnicode", Dof},
    {u"IMAGEBASE_MULTIPLE", true, u"ImagebaseMultiple", Dof},
    {u"SUSPICIOUS_TYPECAST", true, u"SuspiciousTypecast", Dof},
    {u"PRIVATE_PROPACCESSOR", true, u"PrivatePropAccessor", Dof},
    {u"UNSAFE_TYPE", false, u"UnsafeType", Dof},
    {u"UNSAFE_CODE", false, u"UnsafeCode", Dof},
    {u"UNSAFE_CAST", false, u"UnsafeCast", Dof},
    {u"OPTION_TRUNCATED", true, u"OptionTruncated", Bdsproj},
    {u"WIDECHAR_REDUCED", true, u"WideCharReduced", Bdsproj},
    {u"DUPLICATES_IGNORED", true, u"DuplicatesIgnored", Bdsproj},
    {u"UNIT_INIT_SEQ", true, u"UnitInitSeq", Bdsproj},
    {u"LOCAL_PINVOKE", true, u"LocalPInvoke", Bdsproj},
    {u"TYPEINFO_IMPLICITLY_ADDED", true, {}, Dproj2007},
    {u"XML_WHITESPACE_NOT_ALLOWED", true, {}, Dproj2007},
    {u"XML_UNKNOWN_ENTITY", true, {}, Dproj2007},
    {u"XML_INVALID_NAME_START", true, {}, Dproj2007},
    {u"XML_INVALID_NAME", true, {}, Dproj2007},
    {u"XML_EXPECTED_CHARACTER", true, {}, Dproj2007},
    {u"XML_CREF_NO_RESOLVE", true, {}, Dproj2007},
    {u"XML_NO_PARM", true, {}, Dproj2007},
    {u"XML_NO_MATCHING_PARM", true, {}, Dproj2007},
    {u"RLINK_WARNING", true, {}, Dproj},
    {u"CVT_ACHAR_TO_WCHAR", false, {}, Dproj},
    {u"CVT_WIDENING_STRING_LOST", false, {}, Dproj},
    {u"CVT_NARROWING_STRING_LOST", false, {}, Dproj},
    {u"CVT_WCHAR_TO_ACHAR", false, {}, Dproj},
    {u"EXPLICIT_STRING_CAST", false, {}, Dproj},
    {u"EXPLICIT_STRING_CAST_LOSS", false, {}, Dproj},
    {u"IMPLICIT_STRING_CAST", true, {}, Dproj},
    {u"IMPLICIT_STRING_CAST_LOSS", true, {}, Dproj},
    {u"UNSAFE_VOID_POINTER", false, {}, Dproj},
    {u"UNKNOWN_CUSTOM_ATTRIBUTE", true, {}, Dproj},
    {u"COMBINING_SIGNED_UNSIGNED64", false, {}, Dproj},
    {u"IMPLICIT_CONVERSION_LOSS", false, {}, Dproj},
    {u"NON_PORTABLE_TYPECAST", true, {}, Dproj},
    {u"IMPLICIT_INTEGER_CAST_LOSS", false, {}, Dproj},
};

bool IsTrue(StringView text) { return text == u"1" || SameText(text, u"true"); }

/// A hexadecimal number of up to 32 bits; 0 for other text.
uint32_t HexNumber(StringView text) {
  // The characters are narrowed because std::from_chars works on char.
  const std::string digits = ToUtf8(text);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The whole text must be digits: "00400000" gives 4194304, but "0x10" stops at the "x" and gives
  // 0, as does a number too large for 32 bits.
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : 0;
}

/// The compiler's warnings: a line for each state that differs from the warning's default, which in a ".dof" is on
/// for every warning.
void LoadWarnings(const TSettingsSource& source, TDelphiCompilerOptions& options) {
  const TProjectFileKind kind = source.Kind();
  // Cleared first, so lines from an earlier load do not remain beside the new ones.
  options.CompilerWarnings.Clear();
  for (const auto& [name, on, key, since] : Warnings) {
    // Relies on TProjectFileKind being declared oldest first: a warning of Dproj2007 is passed
    // over for Dof and Bdsproj and read for both kinds of ".dproj".
    if (since > kind) continue;
    // The same file text can thus mean different things: UNSAFE_TYPE set to "0" adds a line for a
    // ".dof", where the default is on, but none for a ".bdsproj", where it is off already.
    const TCodeGearTriState fallback = on || kind == Dof ? wsTrue : wsFalse;
    const TCodeGearTriState state = source.Warning(kind <= Bdsproj ? key : name, fallback);
    // The fallback is also what a source gives for an unset warning, so such a warning adds no
    // line.
    if (state != fallback)
      options.CompilerWarnings.Add(PrefixFromTriState(state) + name + u"=" + IntToStr(static_cast<int>(state)));
  }
}

}  // namespace

// A setting that is present but empty stays empty; the fallback is used only when Text gives
// nothing.
String TSettingsSource::List(TCZUseProjectSetting group, StringView name, StringView fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? *text : String(fallback);
}

// Looks in the compiler group and gives only on or off; a source whose file knows more states has
// to override it.
TCodeGearTriState TSettingsSource::Warning(StringView name, TCodeGearTriState fallback) const {
  const std::optional<String> text = Text(usCompiler, name);
  return !text ? fallback : IsTrue(*text) ? wsTrue : wsFalse;
}

// The fallback covers a missing setting only: a text such as "yes" is false even where the
// fallback is true.
bool TSettingsSource::Bool(TCZUseProjectSetting group, StringView name, bool fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? IsTrue(*text) : fallback;
}

// A missing setting and an unreadable one end alike, in the fallback, so a caller cannot tell them
// apart.
int TSettingsSource::Int(TCZUseProjectSetting group, StringView name, int fallback) const {
  const std::optional<String> text = Text(group, name);
  return text ? TryStrToInt(*text).value_or(fallback) : fallback;
}

// Serves switches that began as a Boolean and later took levels, so both spellings are accepted:
// "True" gives 1, "2" gives 2 and "abc" the fallback.
int TSettingsSource::Number(TCZUseProjectSetting group, StringView name, int fallback) const {
  const std::optional<String> text = Text(group, name);
  if (!text) return fallback;
  if (SameText(*text, u"true")) return 1;
  if (SameText(*text, u"false")) return 0;
  return TryStrToInt(*text).value_or(fallback);
}

void SetRecordFieldAlign(TDelphiCompilerOptions& options, int alignment, bool has16) {
  using enum TFieldAlign;
  switch (alignment) {
    case 1: options.RecordFieldAlign = fa1; break;
    case 2: options.RecordFieldAlign = fa2; break;
    case 4: options.RecordFieldAlign = fa4; break;
    case 8: options.RecordFieldAlign = fa8; break;
    case 16:
      // Without 16 in the compiler the earlier alignment stays, rather than falling to 8.
      if (has16) options.RecordFieldAlign = fa16;
      break;
    default: break;
  }
}

// Sets the four options together, so no flag of an earlier output type survives a change of type.
void SetLinkerOutput(TDelphiCompilerOptions& options, TLinkerOutputType type, bool includeNamespaces,
                     bool exportAllSymbols, bool generateHPP) {
  options.LinkerOutput = type;
  options.IncludeNamespaces = includeNamespaces;
  options.ExportAllSymbols = exportAllSymbols;
  options.GenerateHPP = generateHPP;
}

// The text is either "all", or letters that are matched with regard to case. "JPHN" asks for C++
// objects with headers and namespaces but without exporting all symbols. A text that fits no case,
// such as "X", leaves the four output options as they were.
void LoadDprojLinker(const TSettingsSource& source, TDelphiCompilerOptions& options) {
  const String output = source.List(usLinker, u"CBuilderOutput", {});
  using enum TLinkerOutputType;
  if (SameText(output, u"all")) {
    SetLinkerOutput(options, loGenerateAllCBuilder, true, true, true);
  } else if (output.empty()) {
    SetLinkerOutput(options, loGenerateDCU, false, false, false);
  } else if (output == u"J") {
    // Only the single letter counts here; a longer text such as "JPE" goes on to the next test.
    SetLinkerOutput(options, loGenerateCOBJ, false, false, false);
  } else if (output.find(u"JP") != String::npos) {
    SetLinkerOutput(options, loGenerateCPlusObj, output.find(u'N') != String::npos, output.find(u'E') != String::npos,
                    output.find(u'H') != String::npos);
  }
  // The default is written as hexadecimal text, since HexNumber reads it like the file's own
  // value; it equals the 0x400000 of the number rows.
  options.ImageBase = HexNumber(source.List(usLinker, u"ImageBase", u"00400000"));
}

// Groups missing from `settings` are skipped whole, so their options keep what the caller put
// there. Within a group the order matters: rows first, then the switches with rules of their own,
// then the source's LoadOwn, which can therefore replace what a row has set.
void LoadProjectSettings(const TSettingsSource& source, TCZUseProjectSettings settings,
                         TDelphiCompilerOptions& options) {
  const TProjectFileKind kind = source.Kind();
  for (const TCZUseProjectSetting group : {usCompiler, usLinker, usDirectories, usPackages}) {
    if (!settings.Contains(group)) continue;
    for (const auto& [rowGroup, names, fallback, member] : BoolRows) {
      // The name is tested as well as the group, because an empty name means that this generation
      // has no such row and nothing may be looked up.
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
      // The Boolean decides only when the switch below falls to its default. With "5" it gives
      // false and no case matches, so ReferenceInfo ends false; with "2" it also gives false, but
      // case 2 then turns it on.
      if (kind != Dof) options.ReferenceInfo = source.Bool(group, name, true);
      // A missing text reads as 1, which turns on both options; "false" reads as 0 and turns off
      // both.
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
      // The range check keeps a stray number from being cast to TMapFileType; with 7 the option
      // stays as it was, while a missing text gives 0.
      if (const int map = source.Int(group, NameIn(MapFile, kind), 0); map >= 0 && map <= 3)
        options.Mapfile = static_cast<TMapFileType>(map);
    }
    source.LoadOwn(group, options);
    // Comes after LoadOwn so that package names set there are lowered too.
    if (group == usPackages) options.Packages = LowerCase(options.Packages);
  }
  // The warnings belong to the compiler group but are read once all groups are done, so a failure
  // here leaves the other groups filled.
  if (settings.Contains(usCompiler)) LoadWarnings(source, options);
}

}  // namespace Norvik::DelphiPackage
