#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Encoding.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr TCompilerWarning Table[] = {
    {u"SYMBOL_DEPRECATED", u"Symbol is deprecated"},
    {u"SYMBOL_LIBRARY", u"Symbol is specific to a library"},
    {u"SYMBOL_PLATFORM", u"Symbol is specific to a platform"},
    {u"SYMBOL_EXPERIMENTAL", u"Symbol is experimental"},
    {u"UNIT_LIBRARY", u"Unit is specific to a library"},
    {u"UNIT_PLATFORM", u"Unit is specific to a platform"},
    {u"UNIT_DEPRECATED", u"Unit is deprecated"},
    {u"UNIT_EXPERIMENTAL", u"Unit is experimental"},
    {u"HRESULT_COMPAT", u"Integer and HRESULT interchanged"},
    {u"HIDING_MEMBER", u"Redeclaration hides a member of the ancestor"},
    {u"HIDDEN_VIRTUAL", u"Method hides a virtual method of the base type"},
    {u"GARBAGE", u"Text after the final END"},
    {u"BOUNDS_ERROR", u"Constant expression violates subrange bounds"},
    {u"ZERO_NIL_COMPAT", u"Constant 0 converted to NIL"},
    {u"STRING_CONST_TRUNCED", u"String constant truncated to fit"},
    {u"FOR_LOOP_VAR_VARPAR", u"FOR loop variable passed as a var parameter"},
    {u"TYPED_CONST_VARPAR", u"Typed constant passed as a var parameter"},
    {u"ASG_TO_TYPED_CONST", u"Assignment to a typed constant"},
    {u"CASE_LABEL_RANGE", u"Case label outside the range of the case expression"},
    {u"FOR_VARIABLE", u"FOR loop variable used outside the loop"},
    {u"CONSTRUCTING_ABSTRACT", u"Constructing an instance with abstract methods"},
    {u"COMPARISON_FALSE", u"Comparison always evaluates to False"},
    {u"COMPARISON_TRUE", u"Comparison always evaluates to True"},
    {u"COMPARING_SIGNED_UNSIGNED", u"Comparing signed and unsigned types"},
    {u"COMBINING_SIGNED_UNSIGNED", u"Combining signed and unsigned types"},
    {u"UNSUPPORTED_CONSTRUCT", u"Unsupported language feature"},
    {u"FILE_OPEN", u"File not found"},
    {u"FILE_OPEN_UNITSRC", u"Unit source file not found"},
    {u"BAD_GLOBAL_SYMBOL", u"Bad global symbol definition in an object file"},
    {u"DUPLICATE_CTOR_DTOR", u"Duplicate constructor or destructor with identical parameters"},
    {u"INVALID_DIRECTIVE", u"Invalid compiler directive"},
    {u"PACKAGE_NO_LINK", u"Package will not be written to disk"},
    {u"PACKAGED_THREADVAR", u"Exported package threadvar cannot be used outside the package"},
    {u"IMPLICIT_IMPORT", u"Unit implicitly imported into a package"},
    {u"HPPEMIT_IGNORED", u"HPPEMIT and HPPEMIT END ignored"},
    {u"NO_RETVAL", u"Return value of a function might be undefined"},
    {u"USE_BEFORE_DEF", u"Variable might not have been initialized"},
    {u"FOR_LOOP_VAR_UNDEF", u"FOR loop variable might be undefined after the loop"},
    {u"UNIT_NAME_MISMATCH", u"Unit name does not match the file name"},
    {u"NO_CFG_FILE_FOUND", u"No configuration file found"},
    {u"MESSAGE_DIRECTIVE", u"User message"},
    {u"IMPLICIT_VARIANTS", u"Variants unit implicitly used"},
    {u"UNICODE_TO_LOCALE", u"Error converting a Unicode character to the locale's character set"},
    {u"LOCALE_TO_UNICODE", u"Error converting a locale string to Unicode"},
    {u"IMAGEBASE_MULTIPLE", u"Image base is not a multiple of 64K"},
    {u"SUSPICIOUS_TYPECAST", u"Suspicious typecast"},
    {u"PRIVATE_PROPACCESSOR", u"Property accessor is private"},
    {u"UNSAFE_TYPE", u"Unsafe type", false},
    {u"UNSAFE_CODE", u"Unsafe code", false},
    {u"UNSAFE_CAST", u"Unsafe typecast", false},
    {u"OPTION_TRUNCATED", u"Compiler option truncated"},
    {u"WIDECHAR_REDUCED", u"WideChar reduced to byte char in set expressions"},
    {u"DUPLICATES_IGNORED", u"Duplicate symbol names ignored"},
    {u"UNIT_INIT_SEQ", u"Initialization order of units is undefined"},
    {u"LOCAL_PINVOKE", u"Local PInvoke code has not been made static"},
    {u"TYPEINFO_IMPLICITLY_ADDED", u"Type information implicitly added"},
    {u"XML_WHITESPACE_NOT_ALLOWED", u"XML comment: white space not allowed"},
    {u"XML_UNKNOWN_ENTITY", u"XML comment: unknown entity"},
    {u"XML_INVALID_NAME_START", u"XML comment: invalid start of a name"},
    {u"XML_INVALID_NAME", u"XML comment: invalid name"},
    {u"XML_EXPECTED_CHARACTER", u"XML comment: character expected"},
    {u"XML_CREF_NO_RESOLVE", u"XML comment: cref cannot be resolved"},
    {u"XML_NO_PARM", u"XML comment: parameter not documented"},
    {u"XML_NO_MATCHING_PARM", u"XML comment: no matching parameter"},
    {u"RLINK_WARNING", u"Resource linker warning"},
    {u"CVT_ACHAR_TO_WCHAR", u"AnsiChar converted to WideChar", false},
    {u"CVT_WIDENING_STRING_LOST", u"Widening string conversion may lose data", false},
    {u"CVT_NARROWING_STRING_LOST", u"Narrowing string conversion may lose data", false},
    {u"CVT_WCHAR_TO_ACHAR", u"WideChar converted to AnsiChar", false},
    {u"EXPLICIT_STRING_CAST", u"Explicit string cast", false},
    {u"EXPLICIT_STRING_CAST_LOSS", u"Explicit string cast with potential data loss", false},
    {u"IMPLICIT_STRING_CAST", u"Implicit string cast"},
    {u"IMPLICIT_STRING_CAST_LOSS", u"Implicit string cast with potential data loss"},
    {u"UNSAFE_VOID_POINTER", u"Unsafe void pointer", false},
    {u"UNKNOWN_CUSTOM_ATTRIBUTE", u"Unknown custom attribute"},
    {u"COMBINING_SIGNED_UNSIGNED64", u"Combining signed and unsigned 64-bit types", false},
    {u"IMPLICIT_CONVERSION_LOSS", u"Implicit conversion with potential data loss", false},
    {u"NON_PORTABLE_TYPECAST", u"Typecast that is not portable"},
    {u"IMPLICIT_INTEGER_CAST_LOSS", u"Implicit integer cast with potential data loss", false},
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
  return TStringList::FromText(DecodeText(Os::ReadFileBytes(file)).Text);
}

void EnsureWarningListFile() {
  const String file = WarningListFileName();
  if (Os::FileExists(file)) return;
  try {
    Os::ReplaceFile(file, TEncoding::Utf8.GetBytes(WarningListOfTable().GetText()));
  } catch (const std::exception&) {
    // The pages fall back on the table.
  }
}

}  // namespace Norvik::DelphiPackage
