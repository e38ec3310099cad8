#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Encoding.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TProjectFileKind;

constexpr TCompilerWarning Table[] = {
    {u"SYMBOL_DEPRECATED", u"Symbol is deprecated", true, u"SymbolDeprecated", Dof},
    {u"SYMBOL_LIBRARY", u"Symbol is specific to a library", true, u"SymbolLibrary", Dof},
    {u"SYMBOL_PLATFORM", u"Symbol is specific to a platform", true, u"SymbolPlatform", Dof},
    {u"SYMBOL_EXPERIMENTAL", u"Symbol is experimental", true, u"SymbolExperimental", Bdsproj},
    {u"UNIT_LIBRARY", u"Unit is specific to a library", true, u"UnitLibrary", Dof},
    {u"UNIT_PLATFORM", u"Unit is specific to a platform", true, u"UnitPlatform", Dof},
    {u"UNIT_DEPRECATED", u"Unit is deprecated", true, u"UnitDeprecated", Dof},
    {u"UNIT_EXPERIMENTAL", u"Unit is experimental", true, u"UnitExperimental", Bdsproj},
    {u"HRESULT_COMPAT", u"Integer and HRESULT interchanged", true, u"HResultCompat", Dof},
    {u"HIDING_MEMBER", u"Redeclaration hides a member of the ancestor", true, u"HidingMember", Dof},
    {u"HIDDEN_VIRTUAL", u"Method hides a virtual method of the base type", true, u"HiddenVirtual", Dof},
    {u"GARBAGE", u"Text after the final END", true, u"Garbage", Dof},
    {u"BOUNDS_ERROR", u"Constant expression violates subrange bounds", true, u"BoundsError", Dof},
    {u"ZERO_NIL_COMPAT", u"Constant 0 converted to NIL", true, u"ZeroNilCompat", Dof},
    {u"STRING_CONST_TRUNCED", u"String constant truncated to fit", true, u"StringConstTruncated", Dof},
    {u"FOR_LOOP_VAR_VARPAR", u"FOR loop variable passed as a var parameter", true, u"ForLoopVarVarPar", Dof},
    {u"TYPED_CONST_VARPAR", u"Typed constant passed as a var parameter", true, u"TypedConstVarPar", Dof},
    {u"ASG_TO_TYPED_CONST", u"Assignment to a typed constant", true, u"AsgToTypedConst", Dof},
    {u"CASE_LABEL_RANGE", u"Case label outside the range of the case expression", true, u"CaseLabelRange", Dof},
    {u"FOR_VARIABLE", u"FOR loop variable used outside the loop", true, u"ForVariable", Dof},
    {u"CONSTRUCTING_ABSTRACT", u"Constructing an instance with abstract methods", true, u"ConstructingAbstract", Dof},
    {u"COMPARISON_FALSE", u"Comparison always evaluates to False", true, u"ComparisonFalse", Dof},
    {u"COMPARISON_TRUE", u"Comparison always evaluates to True", true, u"ComparisonTrue", Dof},
    {u"COMPARING_SIGNED_UNSIGNED", u"Comparing signed and unsigned types", true, u"ComparingSignedUnsigned", Dof},
    {u"COMBINING_SIGNED_UNSIGNED", u"Combining signed and unsigned types", true, u"CombiningSignedUnsigned", Dof},
    {u"UNSUPPORTED_CONSTRUCT", u"Unsupported language feature", true, u"UnsupportedConstruct", Dof},
    {u"FILE_OPEN", u"File not found", true, u"FileOpen", Dof},
    {u"FILE_OPEN_UNITSRC", u"Unit source file not found", true, u"FileOpenUnitSrc", Dof},
    {u"BAD_GLOBAL_SYMBOL", u"Bad global symbol definition in an object file", true, u"BadGlobalSymbol", Dof},
    {u"DUPLICATE_CTOR_DTOR", u"Duplicate constructor or destructor with identical parameters", true,
     u"DuplicateConstructorDestructor", Dof},
    {u"INVALID_DIRECTIVE", u"Invalid compiler directive", true, u"InvalidDirective", Dof},
    {u"PACKAGE_NO_LINK", u"Package will not be written to disk", true, u"PackageNoLink", Dof},
    {u"PACKAGED_THREADVAR", u"Exported package threadvar cannot be used outside the package", true, u"PackageThreadVar",
     Dof},
    {u"IMPLICIT_IMPORT", u"Unit implicitly imported into a package", true, u"ImplicitImport", Dof},
    {u"HPPEMIT_IGNORED", u"HPPEMIT and HPPEMIT END ignored", true, u"HPPEMITIgnored", Dof},
    {u"NO_RETVAL", u"Return value of a function might be undefined", true, u"NoRetVal", Dof},
    {u"USE_BEFORE_DEF", u"Variable might not have been initialized", true, u"UseBeforeDef", Dof},
    {u"FOR_LOOP_VAR_UNDEF", u"FOR loop variable might be undefined after the loop", true, u"ForLoopVarUndef", Dof},
    {u"UNIT_NAME_MISMATCH", u"Unit name does not match the file name", true, u"UnitNameMismatch", Dof},
    {u"NO_CFG_FILE_FOUND", u"No configuration file found", true, u"NoCFGFileFound", Dof},
    {u"MESSAGE_DIRECTIVE", u"User message", true, u"MessageDirective", Dof},
    {u"IMPLICIT_VARIANTS", u"Variants unit implicitly used", true, u"ImplicitVariants", Dof},
    {u"UNICODE_TO_LOCALE", u"Error converting a Unicode character to the locale's character set", true,
     u"UnicodeToLocale", Dof},
    {u"LOCALE_TO_UNICODE", u"Error converting a locale string to Unicode", true, u"LocaleToUnicode", Dof},
    {u"IMAGEBASE_MULTIPLE", u"Image base is not a multiple of 64K", true, u"ImagebaseMultiple", Dof},
    {u"SUSPICIOUS_TYPECAST", u"Suspicious typecast", true, u"SuspiciousTypecast", Dof},
    {u"PRIVATE_PROPACCESSOR", u"Property accessor is private", true, u"PrivatePropAccessor", Dof},
    {u"UNSAFE_TYPE", u"Unsafe type", false, u"UnsafeType", Dof},
    {u"UNSAFE_CODE", u"Unsafe code", false, u"UnsafeCode", Dof},
    {u"UNSAFE_CAST", u"Unsafe typecast", false, u"UnsafeCast", Dof},
    {u"OPTION_TRUNCATED", u"Compiler option truncated", true, u"OptionTruncated", Bdsproj},
    {u"WIDECHAR_REDUCED", u"WideChar reduced to byte char in set expressions", true, u"WideCharReduced", Bdsproj},
    {u"DUPLICATES_IGNORED", u"Duplicate symbol names ignored", true, u"DuplicatesIgnored", Bdsproj},
    {u"UNIT_INIT_SEQ", u"Initialization order of units is undefined", true, u"UnitInitSeq", Bdsproj},
    {u"LOCAL_PINVOKE", u"Local PInvoke code has not been made static", true, u"LocalPInvoke", Bdsproj},
    {u"TYPEINFO_IMPLICITLY_ADDED", u"Type information implicitly added", true, {}, Dproj2007},
    {u"XML_WHITESPACE_NOT_ALLOWED", u"XML comment: white space not allowed", true, {}, Dproj2007},
    {u"XML_UNKNOWN_ENTITY", u"XML comment: unknown entity", true, {}, Dproj2007},
    {u"XML_INVALID_NAME_START", u"XML comment: invalid start of a name", true, {}, Dproj2007},
    {u"XML_INVALID_NAME", u"XML comment: invalid name", true, {}, Dproj2007},
    {u"XML_EXPECTED_CHARACTER", u"XML comment: character expected", true, {}, Dproj2007},
    {u"XML_CREF_NO_RESOLVE", u"XML comment: cref cannot be resolved", true, {}, Dproj2007},
    {u"XML_NO_PARM", u"XML comment: parameter not documented", true, {}, Dproj2007},
    {u"XML_NO_MATCHING_PARM", u"XML comment: no matching parameter", true, {}, Dproj2007},
    {u"RLINK_WARNING", u"Resource linker warning", true, {}, Dproj},
    {u"CVT_ACHAR_TO_WCHAR", u"AnsiChar converted to WideChar", false, {}, Dproj},
    {u"CVT_WIDENING_STRING_LOST", u"Widening string conversion may lose data", false, {}, Dproj},
    {u"CVT_NARROWING_STRING_LOST", u"Narrowing string conversion may lose data", false, {}, Dproj},
    {u"CVT_WCHAR_TO_ACHAR", u"WideChar converted to AnsiChar", false, {}, Dproj},
    {u"EXPLICIT_STRING_CAST", u"Explicit string cast", false, {}, Dproj},
    {u"EXPLICIT_STRING_CAST_LOSS", u"Explicit string cast with potential data loss", false, {}, Dproj},
    {u"IMPLICIT_STRING_CAST", u"Implicit string cast", true, {}, Dproj},
    {u"IMPLICIT_STRING_CAST_LOSS", u"Implicit string cast with potential data loss", true, {}, Dproj},
    {u"UNSAFE_VOID_POINTER", u"Unsafe void pointer", false, {}, Dproj},
    {u"UNKNOWN_CUSTOM_ATTRIBUTE", u"Unknown custom attribute", true, {}, Dproj},
    {u"COMBINING_SIGNED_UNSIGNED64", u"Combining signed and unsigned 64-bit types", false, {}, Dproj},
    {u"IMPLICIT_CONVERSION_LOSS", u"Implicit conversion with potential data loss", false, {}, Dproj},
    {u"NON_PORTABLE_TYPECAST", u"Typecast that is not portable", true, {}, Dproj},
    {u"IMPLICIT_INTEGER_CAST_LOSS", u"Implicit integer cast with potential data loss", false, {}, Dproj},
};
static_assert(std::size(Table) == 79);

}  // namespace

std::span<const TCompilerWarning> CompilerWarnings() { return Table; }

String WarningListFileName() { return Os::CombinePath(Os::TPathUtils::GetAppPath(), u"DelphiCompilerWarnings.txt"); }

TStringList WarningListOfTable() {
  TStringList lines;
  for (const TCompilerWarning& warning : Table) {
    const TCodeGearTriState state = warning.On ? TCodeGearTriState::wsTrue : TCodeGearTriState::wsFalse;
    lines.Add(PrefixFromTriState(state) + warning.Name + u"=" + warning.Description + (warning.On ? u"|1" : u"|0"));
  }
  return lines;
}

TStringList ReadWarningList() {
  const String file = WarningListFileName();
  if (!Os::FileExists(file)) return WarningListOfTable();
  return TStringList::FromText(DecodeText(Os::ReadFileBytes(file, Os::ReadBounds::TextFile)).Text);
}

void EnsureWarningListFile() {
  const String file = WarningListFileName();
  if (Os::FileExists(file)) return;
  try {
    Os::ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(file)),
                    TEncoding::Utf8.GetBytes(WarningListOfTable().GetText()));
  } catch (const std::exception&) {
    // The pages fall back on the table.
  }
}

}  // namespace Norvik::DelphiPackage
