#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DemeanorOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TDemeanorCategory, dcEnumerations, dcEvents, dcFields, dcMethods, dcParameters, dcProperties, dcTypes,
        dcResources);
CZ_ENUM(TDemeanorNamingOption, dnoName, dnoNumeric, dnoUnicode);

void TCZDemeanorOptions::Describe(TClassBuilder<TCZDemeanorOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"Demeanor", .Key = u"Demeanor"});
  self.Property(u"DemeanorExe", &TCZDemeanorOptions::DemeanorExe);
}

String TCZDemeanorOptions::Search(StringView name) const {
  if (name != u"DemeanorExe") return {};
  using Os::TRootKey;
  if (String path =
          FindAssemblyPath(u"Demeanor.exe", TRootKey::CurrentUser, u"\\SOFTWARE\\Microsoft\\Installer\\Assemblies");
      !path.empty())
    return path;
  const std::optional<Os::TRegistryValue> folder =
      Os::TRegistry(TRootKey::CurrentUser)
          .Find(u"\\Software\\Wise Owl, Inc.\\Demeanor for .NET, Personal Edition", u"InstallDir");
  if (!folder || folder->Text.empty()) return {};
  return Os::IncludeTrailingPathDelimiter(folder->Text) + u"Demeanor.exe";
}

namespace {

using enum TDemeanorCategory;
using enum TDemeanorNamingOption;
using TDemeanorCategories = TSet<TDemeanorCategory>;

constexpr TDemeanorCategories AllCategories{dcEnumerations, dcEvents,     dcFields, dcMethods,
                                            dcParameters,   dcProperties, dcTypes,  dcResources};

/// Runs the Demeanor obfuscator on one assembly.
class TCZDemeanorAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZDemeanorAction, TCZExecuteAbstractAction)
 public:
  String AssemblyName;
  bool ObfuscateAll = false;
  bool CompilerControlled = false;
  TStringList Exclude;
  bool InSitu = false;
  String OutputFolder;
  TDemeanorNamingOption Naming = dnoName;
  String ReportFile;
  TDemeanorCategories ObfuscateCategories = AllCategories;
  bool ForceParameters = false;
  TStringList RegularExpressions;
  bool Verbose = false;
  // Stored only: no page edits them and the command line does not use them.
  bool IsEnterprise = false;
  String EnterpriseAssemblyName;
  TStringList EnterpriseExcludeAssemblyName;
  bool EnterpriseApplication = false;
  String EnterpriseConfigFile;
  bool EnterpriseEncryptStrings = false;
  bool EnterpriseNoSerializable = false;
  TStringList EnterpriseSatelliteAssemblies;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), AssemblyName); }
  void GetHiddenProperties(TStringList& names) const override;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  String GetStartingDir(StringView) override { return {}; }
  bool InterpretResult(int exitCode) override;
};

using T = TCZDemeanorAction;

constexpr StringView EnterpriseProperties[] = {u"IsEnterprise",
                                               u"EnterpriseAssemblyName",
                                               u"EnterpriseExcludeAssemblyName",
                                               u"EnterpriseApplication",
                                               u"EnterpriseConfigFile",
                                               u"EnterpriseEncryptStrings",
                                               u"EnterpriseNoSerializable",
                                               u"EnterpriseSatelliteAssemblies"};

void TCZDemeanorAction::Describe(TClassBuilder<TCZDemeanorAction>& self) {
  self.StoredAs(u"action.demeanor.run")
      .Action({.Name = u"Demeanor", .HelpTopic = 3840, .QuickHelp = u"Plugins\\Demeanor.html"});
  self.Property(u"AssemblyName", &T::AssemblyName);
  self.Property(u"ObfuscateAll", &T::ObfuscateAll).Default(false);
  self.Property(u"CompilerControlled", &T::CompilerControlled).Default(false);
  self.Property(u"Exclude", &T::Exclude);
  self.Property(u"InSitu", &T::InSitu).Default(false);
  self.Property(u"OutputFolder", &T::OutputFolder);
  self.Property(u"Naming", &T::Naming).Default(dnoName);
  self.Property(u"ReportFile", &T::ReportFile);
  self.Property(u"ObfuscateCategories", &T::ObfuscateCategories).TypeName(u"TDemeanorCategories");
  self.Property(u"ForceParameters", &T::ForceParameters).Default(false);
  self.Property(u"RegularExpressions", &T::RegularExpressions);
  self.Property(u"Verbose", &T::Verbose).Default(false);
  self.Property(u"IsEnterprise", &T::IsEnterprise).Default(false);
  self.Property(u"EnterpriseAssemblyName", &T::EnterpriseAssemblyName);
  self.Property(u"EnterpriseExcludeAssemblyName", &T::EnterpriseExcludeAssemblyName);
  self.Property(u"EnterpriseApplication", &T::EnterpriseApplication).Default(false);
  self.Property(u"EnterpriseConfigFile", &T::EnterpriseConfigFile);
  self.Property(u"EnterpriseEncryptStrings", &T::EnterpriseEncryptStrings).Default(false);
  self.Property(u"EnterpriseNoSerializable", &T::EnterpriseNoSerializable).Default(false);
  self.Property(u"EnterpriseSatelliteAssemblies", &T::EnterpriseSatelliteAssemblies);
}

void TCZDemeanorAction::GetHiddenProperties(TStringList& names) const {
  Inherited::GetHiddenProperties(names);
  for (const StringView name : EnterpriseProperties) names.Add(name);
}

bool TCZDemeanorAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  bool valid = true;
  if (const String exe = GetExecutable(); exe.empty() || !Os::FileExists(exe)) {
    error.AddError(u"Demeanor Options", u"Path to demeanor.exe not specified or not found", u"Demeanor");
    valid = false;
  }
  if (AssemblyName.empty()) {
    error.AddError(u"Assembly Name", u"Assembly name has not been set");
    valid = false;
  }
  return valid;
}

String TCZDemeanorAction::GetExecutable() {
  const Ref<ICZDemeanorOptions> options = DemeanorOptions();
  return options ? options->GetDemeanorExe() : String();
}

const TSwitch<T> Flags[] = {
    {u"/all", &T::ObfuscateAll},
    {u"/cc", &T::CompilerControlled},
    {u"/insitu", &T::InSitu},
    {u"/v", &T::Verbose},
};

constexpr StringView NamingSwitches[] = {u"/names:alpha", u"/names:numeric", u"/names:unicode"};
constexpr StringView CategorySwitches[] = {u"/noEnumerations", u"/noEvents",     u"/noFields", u"/noMethods",
                                           u"/noParameters",   u"/noProperties", u"/noTypes",  u"/noResources"};

bool TCZDemeanorAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep = u"";
  AddSwitches(commandLine, *this, Flags);
  if (Exclude.Count() > 0) commandLine.AddArgument(u"/x:" + Exclude.GetCommaText(), {}, TQuoted::qtDouble);
  // Quoted when it holds a blank, so that the rest of the expression is not taken for an assembly.
  for (int i = 0; i < RegularExpressions.Count(); ++i)
    commandLine.AddArgument(u"/xr:", RegularExpressions[i], TQuoted::qtAutoDouble);
  commandLine.AddArgument(NamingSwitches[static_cast<int>(Naming)], {}, TQuoted::qtDouble);
  if (!OutputFolder.empty()) {
    const String folder = Os::AbsolutePath(ExpandExpression(OutputFolder));
    Os::ForceDirectories(folder);
    commandLine.AddArgument(u"/out:", folder, TQuoted::qtAutoDouble);
  }
  if (!ReportFile.empty()) {
    const String report = Os::AbsolutePath(ExpandExpression(ReportFile));
    Os::ForceDirectories(Os::ExtractFileDir(report));
    commandLine.AddArgument(u"/report:", report, TQuoted::qtAutoDouble);
  }
  for (int kind = 0; kind < static_cast<int>(std::size(CategorySwitches)); ++kind)
    if (!ObfuscateCategories.Contains(static_cast<TDemeanorCategory>(kind)))
      commandLine.AddArgument(CategorySwitches[kind], {}, TQuoted::qtDouble);
  if (ForceParameters) commandLine.AddArgument(u"/forceparameters", {}, TQuoted::qtDouble);
  commandLine.AddArgument({}, Os::AbsolutePath(ExpandExpression(AssemblyName)), TQuoted::qtDouble);
  if (Verbose) SendMessage(u"Using commandline: " + commandLine.GetAsLogString(), Information);
  return true;
}

bool TCZDemeanorAction::InterpretResult(int exitCode) {
  if (exitCode == 0) return true;
  SendMessage(Format(u"ReturnValue is $%.8X", static_cast<unsigned>(exitCode)), Error);
  return false;
}

}  // namespace

const TClassInfo& DemeanorAction() { return TCZDemeanorAction::Class(); }

void RegisterDemeanorOptions() { OptionsService().RegisterOptions(TCZDemeanorOptions::Class(), u"DemeanorICON"); }

}  // namespace Norvik::DotNetFrameWork
