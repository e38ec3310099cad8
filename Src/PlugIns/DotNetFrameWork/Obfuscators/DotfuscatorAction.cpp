#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DotfuscatorOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TCZDotfuscatorVerbosity, dvQuiet, dvNormal, dvVerbose);

void TCZDotfuscatorOptions::Describe(TClassBuilder<TCZDotfuscatorOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"Dotfuscator", .Key = u"Dotfuscator"});
  CZ_PROPERTY(self, DotfuscatorExe);
}

/// The installer's record of the tool, then the external tools of the IDE, and last the installer's component record,
/// which is taken whether or not its file exists.
String TCZDotfuscatorOptions::Search(StringView name) const {
  if (name != u"DotfuscatorExe") return {};
  using Os::TRegistry, Os::TRootKey;
  String path =
      FindAssemblyPath(u"Dotfuscator.exe", TRootKey::CurrentUser, u"\\SOFTWARE\\Microsoft\\Installer\\Assemblies");
  if (!path.empty()) return path;
  const auto value = [](TRootKey root, StringView key, StringView valueName) {
    const std::optional<Os::TRegistryValue> found = TRegistry(root).Find(key, valueName);
    return found ? found->Text : String();
  };
  const auto usable = [](const String& file) { return !file.empty() && Os::FileExists(file); };
  path = value(TRootKey::CurrentUser, u"\\Software\\Microsoft\\VisualStudio\\7.1\\External Tools", u"ToolCmd2");
  if (usable(path)) return path;
  path = value(TRootKey::LocalMachine,
               u"\\SOFTWARE\\Microsoft\\VisualStudio\\7.1\\External Tools\\Dot&fuscator Community Edition", u"ToolCmd");
  if (usable(path)) return path;
  return value(TRootKey::LocalMachine,
               u"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
               u"16128618CA0D70D44A319D85E0C6ED76",
               u"9040160281AC6A14E9129AA38EE27E5C");
}

namespace {

using enum TCZDotfuscatorVerbosity;

/// Runs Dotfuscator on a configuration made with its own program, overriding properties of that configuration.
class TCZDotfuscatorAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZDotfuscatorAction, TCZExecuteAbstractAction)
 public:
  TCZDotfuscatorAction() { RedirectStdErr = true; }

  bool InvestigateOnly{false};
  /// "Name=Value" lines.
  TStringList Properties;
  String ConfigurationFile;
  TCZDotfuscatorVerbosity Verbosity{dvNormal};
  bool ShowDotfuscatorWindow{false};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ConfigurationFile); }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;
  bool InterpretResult(int exitCode) override;

 private:
  std::optional<String> Configuration() {
    const std::optional<String> file = TryExpandExpression(u"Configuration File", ConfigurationFile);
    return file ? std::optional(Os::AbsolutePath(*file)) : std::nullopt;
  }
};

using T = TCZDotfuscatorAction;

void TCZDotfuscatorAction::Describe(TClassBuilder<TCZDotfuscatorAction>& self) {
  self.StoredAs(u"action.dotfuscator.run")
      .Action({.Name = u"Dotfuscator", .HelpTopic = 3830, .QuickHelp = u"Plugins\\Dotfuscator.html"});
  self.Section(u"Dotfuscator");
  CZ_PROPERTY(self, InvestigateOnly)
      .Default(false)
      .Caption(u"Investigate Only")
      .Help(u"If activated, Dotfuscator runs without writing anything to the output. For testing only");
  CZ_PROPERTY(self, Properties)
      .Caption(u"Properties")
      .Help(u"List of additional properties needéd to configure the configuration file. Optional");
  CZ_PROPERTY(self, ConfigurationFile)
      .Caption(u"Configuration File")
      .Help(
          u"THe file containing the configuration for the obfuscation. This file should be created in the Dotfuscator "
          u"GUI. Required");
  CZ_PROPERTY(self, Verbosity).Default(dvNormal).Caption(u"Verbosity").Help(u"Sets the analysis report level.");
  CZ_PROPERTY(self, ShowDotfuscatorWindow)
      .Default(false)
      .Caption(u"Show Dotfuscator Window")
      .Help(u"Show Dotfuscator window, useful for community edition as it pops up a dialog");
}

bool TCZDotfuscatorAction::Validate(ICZActionValidationError& error) {
  TValidationFaults faults(error);
  if (GetExecutable().empty())
    faults.Report(u"Dotfuscation Option", u"Dotfuscator Executable path not set", u"Dotfuscator");
  if (ConfigurationFile.empty()) faults.Report(u"Configuration File", u"Configuration file is not set");
  return faults.Valid();
}

String TCZDotfuscatorAction::GetExecutable() {
  const Ref<ICZDotfuscatorOptions> options = DotfuscatorOptions();
  return options ? options->GetDotfuscatorExe() : String();
}

TStartFolder TCZDotfuscatorAction::GetStartingDir(StringView) {
  return TryExpandFolderOfFile(*this, u"Configuration File", ConfigurationFile, TIfBlank::Fail)
      .value_or(TStartFolder());
}

/// "/p=" and the properties that the configuration's take, "name=value" by commas; nothing without any.
std::vector<String> PropertyOverrides(const T& self) {
  String overrides;
  for (int i = 0; i < self.Properties.Count(); ++i) {
    if (self.Properties[i].size() <= 2) continue;
    const String name = self.ExpandExpression(self.Properties.NameAt(i));
    const String value = self.ExpandExpression(self.Properties.ValueAt(i));
    overrides += u"," + name + u"=" + (value.find(u' ') == String::npos ? value : u"\"" + value + u"\"");
  }
  if (overrides.empty()) return {};
  return {u"/p=" + overrides.substr(1)};
}

const TSwitch<T> Switches[] = {
    {u"/q", [](const T& self) { return self.Verbosity == dvQuiet; }},
    {u"/v", [](const T& self) { return self.Verbosity == dvVerbose; }},
    {u"/i", &T::InvestigateOnly},
    {.Name = {}, .IsOn = always, .Quoted = TQuoted::qtNone, .Each = PropertyOverrides},
};

bool TCZDotfuscatorAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  HideWindow = !ShowDotfuscatorWindow;
  AddSwitches(commandLine, *this, Switches);
  const std::optional<String> file = Configuration();
  if (!file) return false;
  if (!Os::FileExists(*file)) {
    SendMessage(u"Error: Configuration file does not exists or not specified", Error);
    return false;
  }
  commandLine.AddArgument({}, *file, TQuoted::qtDouble);
  if (Verbosity != dvQuiet) SendMessage(u"Using commandline: " + commandLine.GetAsLogString(), Information);
  return true;
}

bool TCZDotfuscatorAction::InterpretResult(int exitCode) {
  if (exitCode != 0) {
    SendMessage(Format(u"Return value is: $%.8X", static_cast<unsigned>(exitCode)), Error);
    return false;
  }
  if (Verbosity == dvQuiet)
    SendMessage(u"Done", Success);
  else
    SendMessage(u"Return value is: $00000000", Success);
  return true;
}

}  // namespace

const TClassInfo& DotfuscatorAction() { return TCZDotfuscatorAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
