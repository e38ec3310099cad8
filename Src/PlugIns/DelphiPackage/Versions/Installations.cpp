/*
 * Looks up installed IDEs in the registry and publishes what it finds in two places: as system
 * variables in the caller's load context, and as name=value lines in a store with one list per
 * version. InitSystemVariables runs Probe for version after version, and Probe reads the root
 * folder and passes it to helpers for tools, folders, environment values, translated library and
 * SDKs. A later helper may replace a line that an earlier one set, so their order counts. The
 * store is shared by the whole process behind one lock, while the library path functions read the
 * user's registry at the time of the call.
 */
#include "PlugIns/DelphiPackage/Versions/Installations.h"

#include <array>
#include <mutex>

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using Core::IPackageLoadContext;
using Os::TRegistry;
using Os::TRootKey;

// Guards `store`. It is not recursive, so a function that holds it must not call another method of
// TDelphiVariables.
std::mutex storeLock;
std::array<TStringList, CompilerVersionCount> store;
// Indexed by the version's ordinal, as `store` is. Stays false throughout until GetSomeOptions has
// run.
std::array<bool, CompilerVersionCount> readEnvVars{};

// Hands out a reference into the store, so the caller must hold `storeLock` for as long as it uses
// the list. An ordinal outside the array throws std::out_of_range.
TStringList& ListOf(TCompilerVersion version) { return store.at(static_cast<size_t>(version)); }

void SetLine(TStringList& list, StringView name, StringView value) {
  const String line = name + u"=" + value;
  // A known name keeps its position when its value changes. Expand works through the lines in
  // order, so the position affects what nested references turn into.
  if (const int index = list.IndexOfName(name); index >= 0) {
    list.Put(index, line);
  } else {
    list.Add(line);
  }
}

String Expand(const TStringList& lines, StringView text) {
  String result(text);
  // Each line is applied to the result of the lines before it, so a value may bring in references
  // that only later lines resolve. With A=$(B) followed by B=x, "$(A)" becomes "x"; with B first
  // it ends as "$(B)". Names that have no line stay in the text as they are.
  for (int index = 0; index < lines.Count(); ++index)
    result = ReplaceText(result, u"$(" + lines.NameAt(index) + u")", lines.ValueAt(index));
  return result;
}

String StringValue(const TRegistry& registry, StringView key, StringView name) {
  const std::optional<Os::TRegistryValue> value = registry.Find(key, name);
  // A missing value, a number and an empty text all come back as empty, so callers need a single
  // test.
  return value && value->Type != Os::TRegistryType::DWord ? value->Text : String();
}

/// The compilers and tools that a version's installation offers, and from which version on.
struct TToolRow {
  StringView Suffix;
  StringView File;
  StringView What;
  TCompilerVersion From;
  TCompilerVersion Until{Delphi13};
};

// A tool is offered from `From` to `Until`, both included. The suffix is appended to the version's
// variable prefix, and the first row, having none, gives the variable named by the prefix alone.
// The three _BRCC32 rows cover ranges that do not overlap, so a version gets one resource
// compiler: brcc32 up to 2009, rc for 2010 and XE, cgrc from XE2 on.
constexpr TToolRow Tools[] = {
    {{}, u"\\bin\\dcc32.exe", u" command line compiler", Delphi3},
    {u"WIN32", u"\\bin\\dcc32.exe", u" Win32 command line compiler", Delphi3},
    {u"_BRCC32", u"\\bin\\brcc32.exe", u" Resource compiler", Delphi3, Delphi2009},
    {u"_BRCC32", u"\\bin\\rc.exe", u" Resource compiler", Delphi2010, DelphiXE},
    {u"_BRCC32", u"\\bin\\cgrc.exe", u" Resource compiler", DelphiXE2},
    {u"WIN64", u"\\bin\\dcc64.exe", u" Win64 command line compiler", DelphiXE2},
    {u"OSX32", u"\\bin\\dccosx.exe", u" OSX32 command line compiler", DelphiXE2},
    {u"LINUX64", u"\\bin\\dcclinux64.exe", u" LINUX64 command line compiler", Delphi10Tokyo},
    {u"OSX64", u"\\bin\\dccosx64.exe", u" OSX64 command line compiler", Delphi10_3},
    {u"OSXARM64", u"\\bin\\dccosxarm64.exe", u" OSX ARM 64 command line compiler", Delphi10_3},
    {u"WIN32_x64", u"\\bin64\\dcc32.exe", u" Win32 command line compiler (x64 binary)", Delphi12},
    {u"WIN64_x64", u"\\bin64\\dcc64.exe", u" Win64 command line compiler(x64 binary)", Delphi12},
};

String StudioFolder(TCompilerVersion version) {
  // The result ends with a delimiter, because callers append the registry version or "Projects"
  // directly.
  return version >= DelphiXE6 ? u"Embarcadero\\Studio\\" : u"Rad Studio\\";
}

/// A value of the user's key of the version's environment, else `fallback`.
String EnvironmentOverride(TCompilerVersion version, StringView name, StringView fallback) {
  const TRegistry user(TRootKey::CurrentUser);
  const String key = u"Software\\Embarcadero\\BDS\\" + VersionRow(version).RegistryVersion + u"\\Environment Variables";
  // Only a missing value leads to the fallback; one that is present but empty is returned as it
  // is.
  if (const std::optional<Os::TRegistryValue> value = user.Find(key, name)) return value->Text;
  return String(fallback);
}

void ImportEnvironment(IPackageLoadContext& context, TCompilerVersion version) {
  const TVersionRow& row = VersionRow(version);
  const TRegistry user(TRootKey::CurrentUser);
  const String key = IdeKey(version) + u"\\Environment Variables";
  const std::optional<std::vector<String>> names = user.GetValueNames(key);
  // No such key means that the user has set no variables for this IDE, which is no error.
  if (!names) return;
  for (const String& name : *names) {
    // The registry's unnamed default value and Path, in whatever case, reach neither the context
    // nor the store.
    if (name.empty() || SameText(name, u"Path")) continue;
    const std::optional<Os::TRegistryValue> value = user.Find(key, name);
    // A number or other value that is no text is not an environment variable of the IDE.
    if (!value || value->Type == Os::TRegistryType::DWord) continue;
    context.AddSystemVariable(name, value->Text, row.ProductName + u" Environment variable: " + name);
    // This runs after SetIdeFolders, so a variable that the user set in the IDE, such as BDSLIB,
    // replaces the line derived from the root folder.
    TDelphiVariables::RegisterOrSetVariable(version, name, value->Text);
  }
}

/// DIR and the paths of the version's command-line tools, as system variables.
void PublishTools(IPackageLoadContext& context, TCompilerVersion version, const String& root) {
  const TVersionRow& row = VersionRow(version);
  const String prefix(row.VariablePrefix);
  const StringView name = row.ProductName;
  context.AddSystemVariable(prefix + u"DIR", root, u"The directory where " + name + u" is installed");
  for (const TToolRow& tool : Tools) {
    if (version < tool.From || version > tool.Until) continue;
    // `tool.File` starts with a backslash, so `root` must come without one at its end; Probe sees
    // to that.
    context.AddSystemVariable(prefix + tool.Suffix, root + tool.File, u"The path to the " + name + tool.What);
    // Tied to the _BRCC32 rows because just one of them applies to a version, which sets DELPHI
    // once. The value names the DIR variable between percent signs instead of repeating the
    // folder.
    if (tool.Suffix == u"_BRCC32") TDelphiVariables::RegisterOrSetVariable(version, u"DELPHI", u"%" + prefix + u"DIR%");
  }
}

/// The IDE's own variables from Delphi 2005 on: its folders, those of the user and of all users, and the package
/// manager's.
void SetIdeFolders(TCompilerVersion version, const String& root) {
  const TVersionRow& row = VersionRow(version);
  const auto set = [version](StringView variable, StringView value) {
    TDelphiVariables::RegisterOrSetVariable(version, variable, value);
  };
  // A reference to the system variable that PublishTools has added, not the folder itself. BDS
  // below gets the literal root.
  const String dir = u"%" + String(row.VariablePrefix) + u"DIR%";
  const String documents = Os::TPathUtils::GetMyDocumentsFolder();
  const String common = Os::TPathUtils::GetCommonDocumentsFolder();
  set(u"BDS", root);
  // What $(APPDATA) means to the IDE, on a system that has no such variable.
  if (!Os::FindEnvironmentVariable(u"APPDATA"))
    set(u"APPDATA", Os::ExcludeTrailingPathDelimiter(Os::TPathUtils::GetUserAppDataFolder()));
  if (version >= DelphiXE) {
    set(u"BCB", dir);
    set(u"BDSLIB", dir + u"\\lib");
    set(u"BDSBIN", dir + u"\\bin");
    set(u"BDSINCLUDE", dir + u"\\include");
    // XE to XE6 get the 1_39 folder and XE7 gets 1_55; later versions have no such line.
    if (version <= DelphiXE7)
      set(u"CG_BOOST_ROOOT", dir + (version == DelphiXE7 ? u"\\include\\boost_1_55" : u"\\include\\boost_1_39"));
  }
  if (version >= DelphiXE2) {
    set(u"ZarnCompiler", row.Zarn);
    set(u"ZarnCache", u"$(APPDATA)\\.zarn\\packages");
    set(u"Zarn", u"$(ZarnCache)\\$(ZarnCompiler)\\$(Platform)");
    set(u"ZarnSearch", {});
  }
  if (version >= DelphiXE6)
    set(u"BDSPLATFORMSDKSDIR",
        EnvironmentOverride(version, u"BDSPLATFORMSDKSDIR", documents + u"Embarcadero\\Studio\\SDKs"));
  set(u"BDSUSERDIR", documents + StudioFolder(version) + row.RegistryVersion);
  set(u"BDSPROJECTSDIR", documents + StudioFolder(version) + u"Projects");
  set(u"BDSCOMMONDIR", common + StudioFolder(version) + row.RegistryVersion);
  // Shared by the user's and the all-users repository, which differ only in the documents folder
  // put before it. Both apply from XE8 on, where StudioFolder would give the same
  // "Embarcadero\Studio\".
  const String catalog = u"Embarcadero\\Studio\\" + row.RegistryVersion + u"\\CatalogRepository";
  if (version >= DelphiXE8)
    set(u"BDSCatalogRepository", EnvironmentOverride(version, u"BDSCatalogRepository", documents + catalog));
  if (version >= Delphi10Tokyo)
    set(u"BDSCatalogRepositoryAllUsers",
        EnvironmentOverride(version, u"BDSCatalogRepositoryAllUsers", common + catalog));
  set(u"LANGDIR", {});
  if (version >= Delphi12) set(u"CC_SUFFIX", {});
}

/// LANGDIR, from Delphi 2010 on, where the user has the IDE's library in another language.
void PublishTranslatedLibrary(IPackageLoadContext& context, TCompilerVersion version) {
  const TVersionRow& row = VersionRow(version);
  // Delphi 2010 has its key under CodeGear; the versions after it have theirs under Embarcadero.
  const String key = (version == Delphi2010 ? u"Software\\CodeGear\\BDS\\" : u"Software\\Embarcadero\\BDS\\") +
                     row.RegistryVersion + u"\\MUI";
  // Without a translated library, the LANGDIR line that SetIdeFolders or ImportEnvironment wrote
  // stays in force.
  if (const String lang = StringValue(TRegistry(TRootKey::CurrentUser), key, u"Translated Library Directory");
      !lang.empty()) {
    context.AddSystemVariable(u"LANGDIR", lang, row.ProductName + u" RTL Language");
    TDelphiVariables::RegisterOrSetVariable(version, u"LANGDIR", lang);
  }
}

/// SDK_ and the name of each platform SDK that the user has, from XE5 on.
void SetPlatformSDKs(TCompilerVersion version) {
  const TRegistry user(TRootKey::CurrentUser);
  const String key = u"Software\\Embarcadero\\BDS\\" + VersionRow(version).RegistryVersion + u"\\PlatformSDKs";
  // A missing key counts as an empty list. A value named "X" becomes the variable "SDK_X", and
  // empty or numeric values are passed over.
  for (const String& sdk : user.GetValueNames(key).value_or(std::vector<String>{})) {
    if (const String value = StringValue(user, key, sdk); !value.empty())
      TDelphiVariables::RegisterOrSetVariable(version, u"SDK_" + sdk, value);
  }
}

void Probe(IPackageLoadContext& context, TCompilerVersion version) {
  String root = StringValue(TRegistry(TRootKey::LocalMachine), IdeKey(version), u"RootDir");
  // Without a RootDir the version counts as not installed, and nothing is published for it.
  if (root.empty()) return;
  while (!root.empty() && (root.back() == u'\\' || root.back() == u'/')) root.pop_back();
  // With its trailing delimiters cut, "C:\Delphi7\" joins with "\bin\dcc32.exe" to give a single
  // backslash. The calls below go from derived values to those that the user configured, so that
  // the latter win.
  PublishTools(context, version, root);
  if (version >= Delphi2005) SetIdeFolders(version, root);
  if (ReadDelphiEnvVars(version)) ImportEnvironment(context, version);
  if (version >= Delphi2010) PublishTranslatedLibrary(context, version);
  if (version >= DelphiXE5) SetPlatformSDKs(version);
}

/// The library key of a version below the current user's root; empty where the IDE keeps none.
String LibraryKey(TCompilerVersion version, TPlatform platform) {
  if (version == BCB7) return {};
  // The version number is worked out from the ordinal: 5 gives "3.0", 6 gives "4.0". The platform
  // plays no part in these keys.
  if (IsBCB(version))
    return u"Software\\Borland\\C++Builder\\" + String(1, u'3' + (static_cast<int>(version) - 5)) + u".0\\Library";
  String key = IdeKey(version) + u"\\Library";
  // From XE2 on each platform has a library key of its own; before that `platform` is ignored.
  if (version >= DelphiXE2) key += u"\\" + PlatformToString(platform);
  return key;
}

String LibraryValue(TCompilerVersion version, TPlatform platform, StringView name) {
  const String key = LibraryKey(version, platform);
  // An empty key must not reach the registry lookup; it yields an empty value here.
  return key.empty() ? String() : StringValue(TRegistry(TRootKey::CurrentUser), key, name);
}

}  // namespace

void TDelphiVariables::RegisterOrSetVariable(TCompilerVersion version, StringView name, StringView value) {
  const std::scoped_lock lock(storeLock);
  SetLine(ListOf(version), name, value);
}

String TDelphiVariables::GetVariable(TCompilerVersion version, StringView name) {
  const std::scoped_lock lock(storeLock);
  const TStringList& list = ListOf(version);
  const int index = list.IndexOfName(name);
  // An undefined name and an empty value look alike here; IsVariableDefined tells them apart.
  return index < 0 ? String() : list.ValueAt(index);
}

bool TDelphiVariables::IsVariableDefined(TCompilerVersion version, StringView name) {
  const std::scoped_lock lock(storeLock);
  return ListOf(version).IndexOfName(name) >= 0;
}

String TDelphiVariables::ExpandVariables(TCompilerVersion version, StringView text) {
  // Lines takes and releases the lock itself, so the replacing works on a copy and does not hold
  // up other threads.
  return Expand(Lines(version), text);
}

TStringList TDelphiVariables::Lines(TCompilerVersion version) {
  const std::scoped_lock lock(storeLock);
  // The return value is copied before the lock is released, so the caller's list is independent of
  // later changes.
  return ListOf(version);
}

// Appends to `list` without clearing it. For BDS the three details give "BDS", "BDS=btString" and
// "BDS=Rad Studio Environment Variable".
void TDelphiVariables::CollectVariableNames(TCompilerVersion version, TStringList& list, TVariableNameDetail detail) {
  const TStringList lines = Lines(version);
  for (int index = 0; index < lines.Count(); ++index) {
    const String name = lines.NameAt(index);
    switch (detail) {
      case TVariableNameDetail::None: list.Add(name); break;
      case TVariableNameDetail::Type: list.Add(name + u"=btString"); break;
      case TVariableNameDetail::Description: list.Add(name + u"=Rad Studio Environment Variable"); break;
    }
  }
}

void GetSomeOptions() {
  // Cleared first so that a repeated call keeps no old flags; versions without a key in the file
  // stay false.
  readEnvVars.fill(false);
  const String fileName = Os::GetProductUserIniFileName();
  // Declared before the reader, so it is held until the reader is gone.
  const Os::TFileMutex mutex(fileName);
  const Os::TIniReader ini(fileName);
  for (const TVersionRow& row : VersionRows()) {
    if (const String key = EnvVarsKey(row.Version); !key.empty())
      readEnvVars.at(static_cast<size_t>(row.Version)) = ini->ReadBool(u"BorlandDelphi", key, false);
  }
}

bool ReadDelphiEnvVars(TCompilerVersion version) { return readEnvVars.at(static_cast<size_t>(version)); }

void InitSystemVariables(IPackageLoadContext& context) {
  for (const TCompilerVersion version : {Delphi3, Delphi4, Delphi5}) Probe(context, version);
  // Has to come before the probes below, because Probe asks ReadDelphiEnvVars whether to import
  // the IDE's environment.
  GetSomeOptions();
  Probe(context, Delphi6);
  Probe(context, Delphi7);
  // Relies on the ordinals running without a gap from Delphi2005 to the last version.
  for (int ordinal = static_cast<int>(Delphi2005); ordinal < CompilerVersionCount; ++ordinal)
    Probe(context, static_cast<TCompilerVersion>(ordinal));
}

String GetLibraryPathFromRegistry(TCompilerVersion version, TPlatform platform) {
  // Delphi 3 writes the value's name without the blank.
  return LibraryValue(version, platform, version == Delphi3 ? u"SearchPath" : u"Search Path");
}

String GetDebugDCUPathFromRegistry(TCompilerVersion version, TPlatform platform) {
  return LibraryValue(version, platform, u"Debug DCU Path");
}

String GetTranslatedLibraryPathFromRegistry(TCompilerVersion version, TPlatform platform) {
  return version >= Delphi2010 ? LibraryValue(version, platform, u"Translated Library Path") : String();
}

}  // namespace Norvik::DelphiPackage
