#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"
#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/XenoCodeOptions.h"

namespace Norvik::DotNetFrameWork {

using enum TXenoCodeVersion;

namespace {

/// The option of each version's executable, in the order of the versions.
constexpr StringView ExeNames[] = {u"XenoCode2004Exe", u"XenoCode2005Exe", u"XenoCode2006Exe", u"XenoCode2007Exe",
                                   u"XenoCode2008Exe"};

}  // namespace

void TCZXenoCodeOptions::Describe(TClassBuilder<TCZXenoCodeOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"XenoCode", .Key = u"XenoCode"});
  CZ_PROPERTY(self, XenoCode2004Exe).With(TOptionKey{u"XenoCodeLocation"});
  CZ_PROPERTY(self, XenoCode2005Exe).With(TOptionKey{u"XenoCode2005Location"});
  CZ_PROPERTY(self, XenoCode2006Exe).With(TOptionKey{u"XenoCode2006Location"});
  CZ_PROPERTY(self, XenoCode2007Exe).With(TOptionKey{u"XenoCode2007Location"});
  CZ_PROPERTY(self, XenoCode2008Exe).With(TOptionKey{u"XenoCode2008Location"});
  // Stored by its name below, so that a missing value can be told from a chosen one.
  CZ_PROPERTY(self, XenoCodeVersion).NotStored();
}

String TCZXenoCodeOptions::GetExe(TXenoCodeVersion version) const {
  return Location(ExeNames[static_cast<int>(version)]);
}

String TCZXenoCodeOptions::Search(StringView name) const {
  using Os::TRootKey;
  if (name == ExeNames[0])
    return FindAssemblyPath(u"xc.exe", TRootKey::CurrentUser, u"\\SOFTWARE\\Microsoft\\Installer\\Assemblies");
  if (name == ExeNames[1])
    return FindAssemblyPath(u"xcc.exe", TRootKey::CurrentUser, u"\\SOFTWARE\\Microsoft\\Installer\\Assemblies");
  return FindAssemblyPath(u"xbuild.exe", TRootKey::ClassesRoot, u"\\Installer\\Assemblies");
}

void TCZXenoCodeOptions::CompleteLoading(ICZOptionsReader& reader) {
  const String stored = reader.ReadString(u"XenoCodeVersion");
  FVersionNotSet = stored.empty();
  XenoCodeVersion = FindEnum<TXenoCodeVersion>(stored).value_or(XenoCode2007);
}

TXenoCodeVersion TCZXenoCodeOptions::GetXenoCodeVersion() {
  if (FVersionNotSet) {
    XenoCodeVersion = XenoCode2008;
    for (const TXenoCodeVersion version : {XenoCode2007, XenoCode2006, XenoCode2005, XenoCode2004})
      if (!GetExe(version).empty()) {
        XenoCodeVersion = version;
        break;
      }
    FVersionNotSet = false;
  }
  return XenoCodeVersion;
}

void TCZXenoCodeOptions::SaveOptions(ICZOptionsWriter& writer) {
  TCZToolLocationOptions::SaveOptions(writer);
  writer.WriteString(u"XenoCodeVersion", EnumName(GetXenoCodeVersion()));
}

namespace {

using enum TXenoCodePreset;

/// Runs one of the versions of the XenoCode obfuscator on its project or configuration file.
class TCZXenoCodeAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZXenoCodeAction, TCZExecuteAbstractAction)
 public:
  TCZXenoCodeAction() {
    if (const Ref<ICZXenoCodeOptions> options = XenoCodeOptions()) XenoCodeVersion = options->GetXenoCodeVersion();
  }

  String ConfigFile;
  /// Empty for "XenoCode" in the executable's folder.
  String OutputFolder;
  String MapFile;
  TStringList Watermarks;
  TXenoCodePreset Preset{xcpUseDefault};
  String PassPhrase;
  bool EncryptStrings{false};
  TXenoCodeVersion XenoCodeVersion{XenoCode2007};
  String PathPrefix;
  String PathReplacement;
  bool SuppressMarker{false};
  String MSIPath;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ConfigFile); }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;
  bool InterpretResult(int exitCode) override;
};

using T = TCZXenoCodeAction;

void TCZXenoCodeAction::Describe(TClassBuilder<TCZXenoCodeAction>& self) {
  self.StoredAs(u"action.xenocode.run")
      .Action({.Name = u"XenoCode", .HelpTopic = 3850, .QuickHelp = u"Plugins\\XenoCode.html"});
  CZ_PROPERTIES(self, ConfigFile);
  CZ_PROPERTY(self, OutputFolder).Writes();
  CZ_PROPERTY(self, MapFile).Writes();
  CZ_PROPERTIES(self, Watermarks);
  CZ_PROPERTY(self, Preset).Default(xcpUseDefault);
  // Enciphered in files; a plain value of an older file still loads. Hidden, so that no grid or log shows it.
  self.Property(
          u"PassPhrase", [](T& action) { return Crypto::EncodeSecret(action.PassPhrase); },
          [](T& action, const String& stored) { action.PassPhrase = Crypto::DecodeSecret(stored); })
      .Hidden();
  CZ_PROPERTY(self, EncryptStrings).Default(false);
  CZ_PROPERTIES(self, XenoCodeVersion, PathPrefix, PathReplacement);
  CZ_PROPERTY(self, SuppressMarker).Default(false);
  CZ_PROPERTY(self, MSIPath);
}

bool TCZXenoCodeAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  TValidationFaults faults(error);
  if (GetExecutable().empty()) faults.Report(u"XenoCode Option", u"XenoCode Executable path not set", u"XenoCode");
  if (ConfigFile.empty()) faults.Report(u"Configuration File", u"Configuration file is not set");
  if (!PathReplacement.empty() && PathPrefix.empty())
    faults.Report(u"Path Prefix", u"You must specify a path prefix pattern if you specify a path replacement pattern");
  if (!PathPrefix.empty() && PathReplacement.empty())
    faults.Report(u"Path Replacement",
                  u"You must specify a path replacement pattern if you specify a path prefix pattern");
  return faults.Valid();
}

String TCZXenoCodeAction::GetExecutable() {
  const Ref<ICZXenoCodeOptions> options = XenoCodeOptions();
  return options ? options->GetExe(XenoCodeVersion) : String();
}

TStartFolder TCZXenoCodeAction::GetStartingDir(StringView) {
  return TryExpandFolderOfFile(*this, u"Configuration File", ConfigFile, TIfBlank::Fail).value_or(TStartFolder());
}

constexpr StringView PresetNames[] = {u"", u"aggr", u"cons", u"null", u"size", u"meta"};

const TSwitch<T> OutputSwitches[] = {
    // The tool writes its map there.
    {.Name = u"/m",
     .IsOn = [](const T& self) { return !self.MapFile.empty(); },
     .Value = &T::MapFile,
     .Caption = {u"Map File", TWrites::Yes},
     .Shape = Os::AbsolutePath},
    {.Name = u"/w",
     .IsOn = always,
     .Each =
         [](const T& self) {
           std::vector<String> marks;
           for (int i = 0; i < self.Watermarks.Count(); ++i)
             marks.push_back(self.ExpandExpression(self.Watermarks[i], TExpandErrors::Ignore));
           return marks;
         }},
};

const TSwitch<T> ObfuscationSwitches[] = {
    {u"/p",
     [](const T& self) { return self.Preset != xcpUseDefault; },
     [](const T& self) { return String(PresetNames[static_cast<int>(self.Preset)]); },
     {},
     TRequired::No,
     TQuoted::qtDouble},
    {.Name = u"/passphrase",
     .IsOn = [](const T& self) { return !self.PassPhrase.empty(); },
     .Value = &T::PassPhrase,
     .Quoted = TQuoted::qtDouble,
     .Secret = TSecret::Yes},
    {u"/allstrings", &T::EncryptStrings},
    {u"/suppressmarker", &T::SuppressMarker},
    {u"/msi",
     always,
     &T::MSIPath,
     {u"Path to source MSI", TWrites::No},
     TRequired::No,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
};

bool TCZXenoCodeAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  const String config = Os::AbsolutePath(ExpandExpression(ConfigFile));
  if (ConfigFile.empty() || !Os::FileExists(config)) {
    SendMessage(u"Project/Configuration File not specified or not found. Unable to continue", Error);
    return false;
  }
  commandLine.AddArgument({}, config, TQuoted::qtDouble);
  // The tool writes the obfuscated assemblies into that folder; without one, into a folder beside itself.
  const std::optional<Os::TGuardedPath> output =
      TryExpandDestination(*this, u"Output directory", OutputFolder, Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!output) return false;
  const Os::TGuardedPath folder =
      output->Path().empty()
          ? NamedDestination(Os::IncludeTrailingPathDelimiter(Os::ExtractFileDir(GetExecutable())) + u"XenoCode",
                             Os::TGuardedOperation::Write)
          : output->Absolute();
  if (!Os::TryForceDirectories(folder)) {
    SendMessage(u"Could not create output folder. Unable to continue.", Error);
    return false;
  }
  commandLine.AddOutputArgument(XenoCodeVersion == XenoCode2004 ? u"" : u"/o", folder, TQuoted::qtAutoDouble);
  if (!AddSwitches(commandLine, *this, OutputSwitches, SwitchExpander())) return false;
  if (XenoCodeVersion == XenoCode2004 && (Preset == xpcSize || Preset == xpcMeta)) {
    SendMessage(Preset == xpcSize ? u"Size preset not applicable for XenoCode 2004"
                                  : u"Meta preset not applicable for XenoCode 2004",
                Error);
    return false;
  }
  if (!AddSwitches(commandLine, *this, ObfuscationSwitches, SwitchExpander())) return false;
  const std::optional<String> prefix = TryExpandExpression(u"Path Prefix Pattern", PathPrefix, TIfBlank::Allow);
  if (!prefix) return false;
  const std::optional<String> replacement =
      TryExpandExpression(u"Path replacement pattern", PathReplacement, TIfBlank::Allow);
  if (!replacement) return false;
  if (prefix->empty() != replacement->empty()) {
    SendMessage(u"You must specify both a path prefix pattern and a path replacement pattern (or neither)", Error);
    return false;
  }
  // The value carries its own quotes.
  if (!prefix->empty())
    commandLine.AddArgument(u"/pathmap", u"\"" + *prefix + u"\" \"" + *replacement + u"\"", TQuoted::qtNone);
  if (PassPhrase.empty()) SendMessage(u"Using command-line: " + commandLine.GetAsLogString(), Information);
  return true;
}

bool TCZXenoCodeAction::InterpretResult(int exitCode) {
  if (exitCode != 0) {
    SendMessage(Format(u"Return value is: $%.8X", static_cast<unsigned>(exitCode)), Error);
    return false;
  }
  SendMessage(u"Done", Success);
  return true;
}

}  // namespace

const TClassInfo& XenoCodeAction() { return TCZXenoCodeAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
