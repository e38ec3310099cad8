#include "PlugIns/DelphiPackage/Projects/VersionInfoFiler.h"

#include <optional>

#include "Core/Actions/Destination.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using Core::IVersionInformation;
using Core::IWritableVersionInformation;
using TInfo = Core::TVersionInfoContainer;

/// Which saves write a field: the numbers every one, IncludeVerInfo also a save of the numbers where the format keeps
/// it beside them, and the others a full save.
enum class TFieldUse { Number, Include, Setting };
enum class TFieldKind { Integer, Boolean };

/// A field of the version information, by the name that every format gives it, with its load default.
struct TField {
  StringView Name;
  TFieldKind Kind;
  int Fallback;
  TFieldUse Use;
  int (*Get)(const TInfo&);
  void (*Set)(TInfo&, int);
};

template <auto Member>
constexpr TField Field(StringView name, int fallback, TFieldUse use = TFieldUse::Setting) {
  using TValue = std::remove_reference_t<decltype(std::declval<TInfo&>().*Member)>;
  return {name,
          std::is_same_v<TValue, bool> ? TFieldKind::Boolean : TFieldKind::Integer,
          fallback,
          use,
          [](const TInfo& info) { return static_cast<int>(info.*Member); },
          [](TInfo& info, int value) { info.*Member = static_cast<TValue>(value); }};
}

/// In the order in which they are read and written.
constexpr TField Fields[] = {
    Field<&TInfo::MajorVersion>(u"MajorVer", 1, TFieldUse::Number),
    Field<&TInfo::MinorVersion>(u"MinorVer", 0, TFieldUse::Number),
    Field<&TInfo::ReleaseVersion>(u"Release", 0, TFieldUse::Number),
    Field<&TInfo::BuildVersion>(u"Build", 0, TFieldUse::Number),
    Field<&TInfo::IncludeVersionInfo>(u"IncludeVerInfo", 0, TFieldUse::Include),
    Field<&TInfo::AutoIncBuild>(u"AutoIncBuild", 0),
    Field<&TInfo::IsDebug>(u"Debug", 0),
    Field<&TInfo::IsPreRelease>(u"PreRelease", 0),
    Field<&TInfo::IsSpecial>(u"Special", 0),
    Field<&TInfo::IsPrivate>(u"Private", 0),
    {u"DLL", TFieldKind::Boolean, 0, TFieldUse::Setting,
     [](const TInfo& info) { return static_cast<int>(info.FileType == Core::TVersionFileType::DLL); },
     [](TInfo& info, int value) { info.SetIsFileType(Core::TVersionFileType::DLL, value != 0); }},
    Field<&TInfo::Locale>(u"Locale", 3081),
    Field<&TInfo::CodePage>(u"CodePage", 1252),
};

/// What sets one format's loads and saves apart, beside how it reads and writes a field.
struct TFormat {
  StringView Extension;
  /// Put before the message of an error while loading.
  StringView LoadFailure;
  /// Put before the message of an error while saving; without one, the error reaches the caller.
  std::optional<StringView> SaveFailure;
  /// A save of the numbers writes them alone, without IncludeVerInfo and the FileVersion entry.
  bool NumbersAlone{false};
  bool StampsProductVersion{false};
  bool ExpandsKeys{true};
};

constexpr StringView SaveFailure = u"Error saving changes to settings file : ";
constexpr TFormat DofFormat{.Extension = u".dof", .LoadFailure = u"Error loading version numbers from dof file : "};
constexpr TFormat BdsProjFormat{.Extension = u".bdsproj", .SaveFailure = SaveFailure};
constexpr TFormat DProjFormat{.Extension = u".dproj", .SaveFailure = SaveFailure, .StampsProductVersion = true};
// The IDE's own entries are a list without quoting, where an expression would not survive a save.
constexpr TFormat DProjXE2Format{.Extension = u".dproj",
                                 .SaveFailure = SaveFailure,
                                 .NumbersAlone = true,
                                 .StampsProductVersion = true,
                                 .ExpandsKeys = false};

/// Reads and writes the fields of the table; each format says only how it opens and saves its file and how one field
/// is read and written there. An object serves one load or save at a time.
class TCZBaseVersionInfoFiler : public ICZDelphiVersionInfoFiler {
 public:
  void LoadVersionInfo(StringView projectFile, IWritableVersionInformation& info, TVersionFields fields) final;
  void SaveVersionInfo(StringView projectFile, const IVersionInformation& info, TVersionFields fields) final;

 protected:
  enum class TPurpose { Load, Save };

  TCZBaseVersionInfoFiler(const TFormat& format, TExpandProc expand) : FFormat(format), FExpand(std::move(expand)) {
    Assert(static_cast<bool>(FExpand));
  }

  /// Opens the file for this load or save, or raises `EVersionInfoFailure` with the format's words.
  virtual void Open(const String& file, TPurpose purpose) = 0;
  virtual int ReadInt(StringView name, int fallback) const = 0;
  virtual bool ReadBool(StringView name, bool fallback) const = 0;
  virtual TStringList ReadKeys() const = 0;
  virtual void WriteInt(StringView name, int value) = 0;
  virtual void WriteBool(StringView name, bool value) = 0;
  /// One entry of the string table.
  virtual void WriteKey(StringView name, StringView value) = 0;
  /// The whole string table.
  virtual void WriteKeys(const TStringList& keys) = 0;
  /// Runs the writes and puts what they changed into the file in one step.
  virtual void Save(const std::function<void()>& writes) = 0;

 private:
  /// The entries of a full save, expanded before anything is written.
  TStringList KeysToSave(const IVersionInformation& info) const;
  void WriteFields(StringView projectFile, const IVersionInformation& info, TVersionFields fields);

  const TFormat& FFormat;
  TExpandProc FExpand;
};

void TCZBaseVersionInfoFiler::LoadVersionInfo(StringView projectFile, IWritableVersionInformation& info,
                                              TVersionFields fields) {
  try {
    Open(Os::ChangeFileExt(projectFile, FFormat.Extension), TPurpose::Load);
    for (const TField& field : Fields) {
      if (fields == TVersionFields::NumbersOnly && field.Use != TFieldUse::Number) continue;
      field.Set(info, field.Kind == TFieldKind::Boolean ? ReadBool(field.Name, field.Fallback != 0)
                                                        : ReadInt(field.Name, field.Fallback));
    }
    if (fields == TVersionFields::All) info.VersionInfoKeys = ReadKeys();
  } catch (const EVersionInfoFailure&) {
    throw;
  } catch (const std::exception& error) {
    throw EVersionInfoFailure(FFormat.LoadFailure + ExceptionMessage(error));
  }
}

void TCZBaseVersionInfoFiler::SaveVersionInfo(StringView projectFile, const IVersionInformation& info,
                                              TVersionFields fields) {
  if (!FFormat.SaveFailure) return WriteFields(projectFile, info, fields);
  try {
    WriteFields(projectFile, info, fields);
  } catch (const EVersionInfoFailure&) {
    throw;
  } catch (const std::exception& error) {
    throw EVersionInfoFailure(*FFormat.SaveFailure + ExceptionMessage(error));
  }
}

void TCZBaseVersionInfoFiler::WriteFields(StringView projectFile, const IVersionInformation& info,
                                          TVersionFields fields) {
  Open(Os::ChangeFileExt(projectFile, FFormat.Extension), TPurpose::Save);
  const bool all = fields == TVersionFields::All;
  // An entry that does not expand ends the save before the file changes.
  const TStringList keys = all ? KeysToSave(info) : TStringList();
  Save([&] {
    for (const TField& field : Fields) {
      if (!all && field.Use != TFieldUse::Number && (field.Use != TFieldUse::Include || FFormat.NumbersAlone)) continue;
      if (field.Kind == TFieldKind::Boolean) {
        WriteBool(field.Name, field.Get(info) != 0);
      } else {
        WriteInt(field.Name, field.Get(info));
      }
    }
    if (all) {
      WriteKeys(keys);
    } else if (!FFormat.NumbersAlone && info.AutoUpdateFileVersionString) {
      WriteKey(u"FileVersion", info.GetFileVersion());
    }
  });
}

TStringList TCZBaseVersionInfoFiler::KeysToSave(const IVersionInformation& info) const {
  TStringList keys = info.VersionInfoKeys;
  keys.SetValue(u"CompileDate", info.IncludeCompileDate ? TInfo::GetCompileDate() : String());
  // The numbers of this build, not the entry that the object had before it.
  if (info.AutoUpdateFileVersionString) keys.SetValue(u"FileVersion", info.GetFileVersion());
  if (FFormat.StampsProductVersion && info.AutoUpdateProductVersionString)
    keys.SetValue(u"ProductVersion", info.LinkFileAndProductVersion || info.ProductVersion.empty()
                                         ? info.GetFileVersion()
                                         : info.ProductVersion);
  if (!FFormat.ExpandsKeys) return keys;
  for (int index = 0; index < keys.Count(); ++index) {
    if (Contains(keys[index], u"=")) keys.Put(index, keys.NameAt(index) + u"=" + FExpand(keys.ValueAt(index)));
  }
  return keys;
}

/// The sections [Version Info] and [Version Info Keys] of a ".dof", edited where they lie.
class TCZDOFVersionInfoFiler final : public TCZBaseVersionInfoFiler {
 public:
  explicit TCZDOFVersionInfoFiler(TExpandProc expand) : TCZBaseVersionInfoFiler(DofFormat, std::move(expand)) {}

 protected:
  void Open(const String& file, TPurpose purpose) override {
    if (purpose == TPurpose::Load && !Os::FileExists(file))
      throw EVersionInfoFailure(u"Error loading version numbers from dof file\r\nSettings file does not exist : " +
                                file);
    // A settings file that is saved is named beside the project, whose lead was judged where it was expanded.
    FReader.reset();
    FWriter.reset();
    if (purpose == TPurpose::Load) {
      FReader.emplace(file);
    } else {
      FWriter.emplace(Core::NamedDestination(file, Os::TGuardedOperation::Write));
    }
  }
  int ReadInt(StringView name, int fallback) const override { return Ini().ReadInteger(Numbers, name, fallback); }
  bool ReadBool(StringView name, bool fallback) const override { return Ini().ReadBool(Numbers, name, fallback); }
  TStringList ReadKeys() const override { return Ini().ReadSectionValues(Keys); }
  void WriteInt(StringView name, int value) override { Writable().WriteInteger(Numbers, name, value); }
  void WriteBool(StringView name, bool value) override { Writable().WriteBool(Numbers, name, value); }
  void WriteKey(StringView name, StringView value) override { Writable().WriteString(Keys, name, value); }
  void WriteKeys(const TStringList& keys) override {
    std::vector<std::pair<String, String>> entries;
    for (int index = 0; index < keys.Count(); ++index) {
      if (Contains(keys[index], u"=")) entries.emplace_back(keys.NameAt(index), keys.ValueAt(index));
    }
    Writable().ReplaceSection(Keys, entries);
  }
  void Save(const std::function<void()>& writes) override { Writable().GroupChanges(writes); }

 private:
  static constexpr StringView Numbers = u"Version Info";
  static constexpr StringView Keys = u"Version Info Keys";

  const Os::TIniFile& Ini() const { return FWriter ? *FWriter : **FReader; }
  Os::TIniFile& Writable() {
    Assert(FWriter.has_value(), u"A settings file opened to be read was written");
    return *FWriter;
  }

  /// The file as it was opened: to be read, or to be saved.
  std::optional<Os::TIniReader> FReader;
  std::optional<Os::TIniFile> FWriter;
};

/// Where the XML formats before XE2 keep the fields: an XPath of a section and a name, and the two sections.
struct TXmlPaths {
  StringView Value, VersionSection, KeysSection;
};

/// Raises for a version whose files keep their fields elsewhere.
TXmlPaths XmlPaths(TCompilerVersion version, bool withoutNamespace) {
  if (version == Delphi2005 || version == Delphi2006)
    return {u"/BorlandProject/Delphi.Personality/%s[@Name=\"%s\"]", u"VersionInfo/VersionInfo",
            u"VersionInfoKeys/VersionInfoKeys"};
  if (version == Delphi2007 && withoutNamespace)
    return {u"/def:Project/def:ProjectExtensions/def:BorlandProject/BorlandProject/Delphi.Personality/%s[@Name=\"%s\"]",
            u"VersionInfo/VersionInfo", u"VersionInfoKeys/VersionInfoKeys"};
  if (version == Delphi2007)
    return {
        u"/def:Project/def:ProjectExtensions/def:BorlandProject/def:BorlandProject/def:Delphi.Personality/"
        u"%s[@Name=\"%s\"]",
        u"def:VersionInfo/def:VersionInfo", u"def:VersionInfoKeys/def:VersionInfoKeys"};
  if (version >= Delphi2009 && version <= DelphiXE)
    return {u"/def:Project/def:ProjectExtensions/def:BorlandProject/def:Delphi.Personality/%s[@Name=\"%s\"]",
            u"def:VersionInfo/def:VersionInfo", u"def:VersionInfoKeys/def:VersionInfoKeys"};
  throw Exception(u"Invalid delphi version");
}

/// The XML formats: elements with a Name attribute in a version section and a keys section. A save changes only the
/// elements that are there, and replaces the file in one step, keeping its line ends and mark.
class TCZXMLVersionInfoFiler : public TCZBaseVersionInfoFiler {
 protected:
  using TCZBaseVersionInfoFiler::TCZBaseVersionInfoFiler;

  [[noreturn]] static void Missing(const String& file) {
    throw EVersionInfoFailure(u"Error loading Version numbers from settings file.\r\nSettings File does not exist : " +
                              file);
  }
  void OpenProjectDocument(const String& file) {
    if (!Os::FileExists(file)) throw EVersionInfoFailure(u"File does not exist : " + file);
    try {
      FXMLDoc = Xml::TDocument::LoadFile(file, Os::ReadBounds::XmlDocument, Xml::TWhiteSpace::Keep);
    } catch (const Xml::EXmlParseError& error) {
      throw EVersionInfoFailure(u"Error loading dproj file : " + error.Reason);
    }
    FFile = file;
  }

  int ReadInt(StringView name, int fallback) const override {
    return GetIntNodeValue(FXMLDoc, GetXPath(FPaths.Value, FPaths.VersionSection, name), fallback);
  }
  bool ReadBool(StringView name, bool fallback) const override {
    return GetBooleanNodeValue(FXMLDoc, GetXPath(FPaths.Value, FPaths.VersionSection, name), fallback);
  }
  TStringList ReadKeys() const override {
    TStringList keys;
    GetStringListNodeValue(FXMLDoc, KeysPath(), keys);
    return keys;
  }
  void WriteInt(StringView name, int value) override {
    UpdateIntNode(FXMLDoc, FPaths.Value, FPaths.VersionSection, name, value);
  }
  void WriteBool(StringView name, bool value) override {
    UpdateBoolNode(FXMLDoc, FPaths.Value, FPaths.VersionSection, name, value, TBoolText::Words);
  }
  void WriteKey(StringView name, StringView value) override {
    // Matched here rather than in the query, which an entry's name could change.
    for (const Xml::TNode& node : FXMLDoc.SelectNodes(KeysPath())) {
      if (node.IsElement() && node.Attribute(u"Name") == name) return node.SetText(value);
    }
  }
  void WriteKeys(const TStringList& keys) override {
    for (int index = 0; index < keys.Count(); ++index) WriteKey(keys.NameAt(index), keys.ValueAt(index));
  }
  void Save(const std::function<void()>& writes) override {
    writes();
    // The project's settings file, whose lead was judged where it was expanded.
    FXMLDoc.SaveFile(Core::NamedDestination(FFile, Os::TGuardedOperation::Write));
  }

  Xml::TDocument FXMLDoc;
  TXmlPaths FPaths;

 private:
  /// Every element of the keys section: the value XPath without its name predicate.
  String KeysPath() const {
    const StringView value = FPaths.Value;
    return Format(value.substr(0, value.rfind(u'[')), FPaths.KeysSection);
  }

  String FFile;
};

/// The ".bdsproj" of Delphi 2005 and 2006.
class TCZBDSProjVersionInfoFiler final : public TCZXMLVersionInfoFiler {
 public:
  TCZBDSProjVersionInfoFiler(TCompilerVersion version, TExpandProc expand)
      : TCZXMLVersionInfoFiler(BdsProjFormat, std::move(expand)) {
    FPaths = XmlPaths(version, false);
  }

 protected:
  void Open(const String& file, TPurpose purpose) override {
    if (Os::FileExists(file)) return OpenProjectDocument(file);
    if (purpose == TPurpose::Load) Missing(file);
    // A save that finds no file to change has no words of its own for it.
    throw EVersionInfoFailure(u"(Unknown Error)");
  }
};

String ConfigurationMissing(StringView configuration) {
  return u"Configuration : " + configuration + u" - not found in project file";
}

/// The ".dproj" of Delphi 2007 to XE, whose version information lies in the project's extensions, the same for
/// every configuration; the configuration must still be one that the project defines.
class TCZDProjVersionInfoFiler : public TCZXMLVersionInfoFiler {
 public:
  TCZDProjVersionInfoFiler(TCompilerVersion version, StringView configuration, TExpandProc expand,
                           const TFormat& format = DProjFormat)
      : TCZXMLVersionInfoFiler(format, std::move(expand)), FCompilerVersion(version), FConfigName(configuration) {}

 protected:
  void Open(const String& file, TPurpose purpose) override {
    if (purpose == TPurpose::Load && !Os::FileExists(file)) Missing(file);
    OpenProjectDocument(file);
    FXMLDoc.SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
    UseConfiguration();
  }
  /// Raises for a configuration that the project does not define.
  virtual void UseConfiguration() {
    if (FCompilerVersion == Delphi2007) {
      const bool qualified = static_cast<bool>(
          FXMLDoc.SelectSingleNode(u"/def:Project/def:ProjectExtensions/def:BorlandProject/def:BorlandProject"));
      FPaths = XmlPaths(FCompilerVersion, !qualified);
      // The group that selects the configuration on AnyCPU, blanks and case aside.
      const auto squeezed = [](StringView text) { return ReplaceAll(ReplaceAll(text, u" ", u""), u"\t", u""); };
      const String condition = squeezed(u"'$(Configuration)|$(Platform)'=='" + FConfigName + u"|AnyCPU'");
      for (const Xml::TNode& group : FXMLDoc.SelectNodes(u"/def:Project/def:PropertyGroup[@Condition]")) {
        if (SameText(squeezed(group.Attribute(u"Condition")), condition)) return;
      }
      throw EVersionInfoFailure(ConfigurationMissing(FConfigName));
    }
    FPaths = XmlPaths(FCompilerVersion, false);
    TCZCodeGearSettingsLoader configurations(FCompilerVersion);
    configurations.LoadConfigs(FXMLDoc);
    if (configurations.GetConfigKeyFromName(FConfigName).empty())
      throw EVersionInfoFailure(ConfigurationMissing(FConfigName));
  }

  TCompilerVersion FCompilerVersion;
  String FConfigName;
};

/// The ".dproj" of XE2 and later: MSBuild properties "VerInfo_" + name in the group of the configuration and
/// platform, read along its chain (Cfg_1_Win32, Cfg_1, Base_Win32, Base) and written into that group.
class TCZDProjVersionInfoFilerXE2 final : public TCZDProjVersionInfoFiler {
 public:
  TCZDProjVersionInfoFilerXE2(TCompilerVersion version, StringView platform, StringView configuration,
                              TExpandProc expand)
      : TCZDProjVersionInfoFiler(version, configuration, std::move(expand), DProjXE2Format), FPlatform(platform) {}

 protected:
  void UseConfiguration() override {
    FSettingsLoader.emplace(FCompilerVersion);
    FSettingsLoader->LoadConfigs(FXMLDoc);
    FSettingsLoader->SetCurrentPlatform(FPlatform);
    FKey = FSettingsLoader->GetConfigKeyFromName(FConfigName);
    if (FKey.empty()) throw EVersionInfoFailure(ConfigurationMissing(FConfigName));
    if (!FPlatform.empty()) {
      FSettingsLoader->BuildPlatformConfigParents(FPlatform);
      FKey += u"_" + FPlatform;
    }
  }
  int ReadInt(StringView name, int fallback) const override {
    return FSettingsLoader->GetCGIntNodeValue(FXMLDoc, Prefix, fallback, name, FKey);
  }
  bool ReadBool(StringView name, bool fallback) const override {
    return FSettingsLoader->GetCGBooleanNodeValue(FXMLDoc, Prefix, fallback, name, FKey);
  }
  TStringList ReadKeys() const override {
    TStringList keys;
    for (const String& item :
         SplitAt(FSettingsLoader->GetCGStringNodeValue(FXMLDoc, Prefix, DefaultKeys, u"Keys", FKey), u';')) {
      if (!item.empty()) keys.Add(item);
    }
    return keys;
  }
  void WriteInt(StringView name, int value) override {
    FSettingsLoader->SetCGIntNodeValue(FXMLDoc, Prefix, value, name, FKey);
  }
  void WriteBool(StringView name, bool value) override {
    FSettingsLoader->SetCGBooleanNodeValue(FXMLDoc, Prefix, value, name, FKey);
  }
  void WriteKey(StringView name, StringView value) override {
    TStringList keys = ReadKeys();
    keys.SetValue(name, value);
    WriteKeys(keys);
  }
  void WriteKeys(const TStringList& keys) override {
    FSettingsLoader->SetCGNodeStringValue(FXMLDoc, Prefix, ReplaceAll(Join(keys.Lines(), u";"), u"\"", u""), u"Keys",
                                          FKey);
  }

 private:
  static constexpr StringView Prefix = u"VerInfo_";
  static constexpr StringView DefaultKeys =
      u"CompanyName=;FileDescription=;FileVersion=1.0.0.0;InternalName=;LegalCopyright=;LegalTrademarks=;"
      u"OriginalFilename=;ProductName=;ProductVersion=1.0.0.0;";

  String FPlatform;
  std::optional<TCZCodeGearDelphiSettingsLoader> FSettingsLoader;
  String FKey;
};

}  // namespace

std::unique_ptr<ICZDelphiVersionInfoFiler> CreateVersionInfoFiler(TCompilerVersion version, StringView platform,
                                                                  StringView configuration, TExpandProc expand) {
  if (IsBCB(version)) return nullptr;
  if (version <= Delphi7) return std::make_unique<TCZDOFVersionInfoFiler>(std::move(expand));
  if (version <= Delphi2006) return std::make_unique<TCZBDSProjVersionInfoFiler>(version, std::move(expand));
  if (version <= DelphiXE) return std::make_unique<TCZDProjVersionInfoFiler>(version, configuration, std::move(expand));
  return std::make_unique<TCZDProjVersionInfoFilerXE2>(version, platform, configuration, std::move(expand));
}

}  // namespace Norvik::DelphiPackage
