// Writes version information as a block of a resource script.

#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

// The versions as ChooseVersions settles them once, shared by the fixed part and the string table.
struct TVersions {
  String File;
  String Product;
};

/// The first four dot-separated groups of digits in a text, as "1.2.3.4".
std::optional<String> FindVersionNumbers(StringView text) {
  const TMatch match = RegEx::Match(text, uR"((\d*)\.(\d*)\.(\d*)\.(\d*))");
  if (!match.Success) return std::nullopt;
  std::vector<String> numbers;
  for (int group = 1; group <= 4; ++group)
    numbers.push_back(IntToStr(TryStrToInt(match.Group(group)->Value).value_or(0)));
  return Join(numbers, u".");
}

/// A quote that is already doubled stays, and so do backslashes, which users write as escapes.
String Escape(StringView text) {
  // Doubled quotes are first made single, then every quote is doubled, so a single quote and a
  // doubled one both end up as two. Line breaks turn into the four characters \r\n, which keeps a
  // VALUE on one line.
  return AdjustLineBreaks(ReplaceAll(ReplaceAll(text, u"\"\"", u"\""), u"\"", u"\"\""), uR"(\r\n)");
}

// The product version is expanded even when the versions are linked, so a failed expansion ends
// the script either way.
std::optional<TVersions> ChooseVersions(const IVersionInformation& info,
                                        const TGenerateResourceScriptCallback& callback) {
  const std::optional<String> product = info.TryExpandExpression(u"ProductVersion", info.GetProductVersion());
  if (!product) return std::nullopt;
  TVersions versions{info.GetFileVersion(), *product};
  if (info.LinkFileAndProductVersion || product->empty()) versions.Product = versions.File;
  if (versions.File == u"0.0.0.0") versions.File = FindVersionNumbers(versions.Product).value_or(versions.File);

  bool skip = false;
  if (callback) callback(versions.File, versions.Product, skip);
  return skip ? std::nullopt : std::optional(versions);
}

// FileVersion and ProductVersion have to be among the entries, even if empty, because WriteEntries
// puts in the automatic versions only when it meets those names.
TStringList EntriesToWrite(IVersionInformation info) {
  if (info.IncludeCompileDate) info.SetVersionInfoKey(u"CompileDate", info.GetCompileDate());
  for (const StringView name : {u"FileVersion", u"ProductVersion"}) {
    if (!info.VersionInfoKeys.ContainsName(name)) info.SetVersionInfoKey(name, {});
  }
  return info.VersionInfoKeys;
}

TStringList FixedPart(const IVersionInformation& info, const TVersions& versions) {
  const String product = FindVersionNumbers(versions.Product).value_or(versions.File);
  return {u"FILEVERSION " + ReplaceAll(versions.File, u".", u","),
          u"PRODUCTVERSION " + ReplaceAll(product, u".", u","),
          u"FILEFLAGSMASK 0x3FL",
          u"FILEFLAGS " + TVersionInfo::GetFileFlagString(info),
          u"FILEOS 0x40004L",
          u"FILETYPE 0x" + IntToHex(static_cast<int>(info.FileType)) + u"L",
          u"FILESUBTYPE 0x" + IntToHex(info.FileSubType, 2) + u"L"};
}

bool WriteEntries(const IVersionInformation& info, const TVersions& versions, StringView projectName,
                  TStringList& lines) {
  const TStringList entries = EntriesToWrite(info);
  for (int index = 0; index < entries.Count(); ++index) {
    const String name = entries.NameAt(index);
    String text = entries.ValueAt(index);
    // Replaced before the expansion, which therefore receives the project name in place of these
    // two macros.
    for (const StringView macro : {u"$(ModuleName)", u"$(MSBuildProjectName)"})
      text = ReplaceText(text, macro, projectName);
    std::optional<String> value = info.TryExpandExpression(name, text);
    if (!value) return false;

    if (SameText(name, u"FileVersion")) {
      if (info.AutoUpdateFileVersionString) value = versions.File;
    } else if (SameText(name, u"ProductVersion")) {
      if (info.AutoUpdateProductVersionString) value = versions.Product;
    } else if (TrimmedView(*value).empty()) {
      // Other entries are left out when blank, while FileVersion and ProductVersion are written
      // even when empty.
      continue;
    }
    lines.Add(u"              VALUE \"" + Escape(name) + u"\", \"" + Escape(*value) + u"\\0\"");
  }
  return true;
}

}  // namespace

String TVersionInfo::GetFileFlagString(const IVersionInformation& info) {
  // Each flag multiplies its bit by 0 or 1: debug with pre-release gives 0x01 | 0x02, written as
  // 0x03L.
  const int flags = info.IsDebug * 0x01 | info.IsPreRelease * 0x02 | info.IsPrivate * 0x08 | info.IsSpecial * 0x20;
  return u"0x" + IntToHex(flags, 2) + u"L";
}

bool TVersionInfo::GenerateVersionInfoRC(IVersionInformation& info, TStringList& lines, StringView msbuildProjectName,
                                         TVersionHeader header, const TGenerateResourceScriptCallback& callback) {
  // This changes the caller's info: the entry is gone after the call as well.
  if (!info.IsSpecial) info.RemoveVersionInfoKey(u"SpecialBuildDetails");
  if (header == TVersionHeader::Add) lines.Add(u"1 VERSIONINFO");
  const std::optional<TVersions> versions = ChooseVersions(info, callback);
  if (!versions) return false;

  // The block name and the Translation value must agree on language and code page. Locale 1033 is
  // 0409 and code page 1252 is 04E4 in hex, so the block is 040904E4 and the translation 0x0409,
  // 1252.
  const String locale = IntToHex(info.Locale, 4);
  lines.AddStrings(FixedPart(info, *versions));
  lines.AddStrings({u"BEGIN", u"    BLOCK \"StringFileInfo\"", u"    BEGIN",
                    u"         BLOCK \"" + locale + IntToHex(info.CodePage, 4) + u"\"", u"         BEGIN"});
  if (!WriteEntries(info, *versions, msbuildProjectName, lines)) return false;
  lines.AddStrings({u"         END", u"    END", u"    BLOCK \"VarFileInfo\"", u"    BEGIN",
                    u"         VALUE \"Translation\", 0x" + locale + u", " + IntToStr(info.CodePage), u"    END",
                    u"END"});
  return true;
}

}  // namespace Norvik::Core
