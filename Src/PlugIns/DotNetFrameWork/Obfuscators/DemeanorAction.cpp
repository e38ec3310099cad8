#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DemeanorOptions.h"

namespace Norvik::DotNetFrameWork {

void TCZDemeanorOptions::Describe(TClassBuilder<TCZDemeanorOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"Demeanor", .Key = u"Demeanor"});
  CZ_PROPERTY(self, DemeanorExe);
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
  bool ObfuscateAll{false};
  bool CompilerControlled{false};
  TStringList Exclude;
  bool InSitu{false};
  String OutputFolder;
  TDemeanorNamingOption Naming{dnoName};
  String ReportFile;
  TDemeanorCategories ObfuscateCategories{AllCategories};
  bool ForceParameters{false};
  TStringList RegularExpressions;
  bool Verbose{false};
  // Stored only: no page edits them and the command line does not use them.
  bool IsEnterprise{false};
  String EnterpriseAssemblyName;
  TStringList EnterpriseExcludeAssemblyName;
  bool EnterpriseApplication{false};
  String EnterpriseConfigFile;
  bool EnterpriseEncryptStrings{false};
  bool EnterpriseNoSerializable{false};
  TStringList EnterpriseSatelliteAssemblies;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), AssemblyName); }
  void GetHiddenProperties(TStringList& names) const override;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView) override { return {}; }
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
  self.Section(u"Demeanor (All Versions)");
  CZ_PROPERTY(self, AssemblyName).Caption(u"Assembly Name").Help(u"Filename of the assembly to obfuscate.");
  CZ_PROPERTY(self, ObfuscateAll)
      .Default(false)
      .Caption(u"Obfuscate All")
      .Help(u"Obfuscate as many symbols as possible ignoring the visibility of the type.");
  CZ_PROPERTY(self, CompilerControlled)
      .Default(false)
      .Caption(u"Compiler Controlled Obfuscation")
      .Help(
          u"Requests to change the accessibility of obfuscated methods and fields to compiler-controlled (a.k.a. "
          u"privatescope) accessibility.");
  CZ_PROPERTY(self, Exclude).Caption(u"Exclude").Help(u"Do not obfuscate the specified types or members");
  CZ_PROPERTY(self, InSitu)
      .Default(false)
      .Caption(u"Obfuscate In Situ")
      .Help(u"Obfuscate the metadata in situ and leave the rest of the portable-executable (PE) file untouched");
  CZ_PROPERTY(self, OutputFolder)
      .Writes()
      .Caption(u"Output Folder")
      .Help(
          u"Directory in which to place the obfuscated assembly. The directory cannot be the same as the directory "
          u"containing the input assembly.");
  CZ_PROPERTY(self, Naming)
      .Default(dnoName)
      .Caption(u"Naming")
      .Help(
          u"Forces obfuscation to use either alphabetic Latin characters, numbers or Unicode code points as the "
          u"obfuscated names.");
  CZ_PROPERTY(self, ReportFile)
      .Writes()
      .Caption(u"Report File")
      .Help(u"Creates an XML-based obfuscation report file in the output directory.");
  CZ_PROPERTY(self, ObfuscateCategories)
      .TypeName(u"TDemeanorCategories")
      .Caption(u"Obfuscate Elements")
      .Help(
          u"These diagnostic options allow you to disable all obfuscation of the specified category of types or "
          u"members.");
  CZ_PROPERTY(self, ForceParameters)
      .Default(false)
      .Caption(u"Force Parameters")
      .Help(u"Forces all parameter names to be obfuscated, for obfuscated and unobfuscated methods.");
  CZ_PROPERTY(self, RegularExpressions)
      .Caption(u"Regular Expressions")
      .Help(u"Do not obfuscate types and members that match the specified regular expressions.");
  CZ_PROPERTY(self, Verbose)
      .Default(false)
      .Caption(u"Verbose Output")
      .Help(u"Display obfuscation statistics to the console.");
  CZ_PROPERTY(self, IsEnterprise)
      .Default(false)
      .Caption(u"Is Enterprise")
      .Help(
          u"Specifies whether the Personal or the Enterprise Edition is installed. Some options are only supported in "
          u"the Enterpise Edition.");
  self.Section(u"Demeanor (Enterprise Only)");
  CZ_PROPERTY(self, EnterpriseAssemblyName)
      .Caption(u"Assembly Name")
      .Help(u"Adds an assembly to the set of assemblies obfuscated when you specify the Obfuscate Application option.");
  CZ_PROPERTY(self, EnterpriseExcludeAssemblyName)
      .Caption(u"Exclude Assembly Name")
      .Help(
          u"Excludes an assembly from the set of assemblies obfuscated when you specify the Obfuscate Application "
          u"option.");
  CZ_PROPERTY(self, EnterpriseApplication)
      .Default(false)
      .Caption(u"Obfuscate Application")
      .Help(
          u"Requests obfuscation of an entire application plus all dependent private assemblies that are statically "
          u"referenced by the specified application, plus their statically referenced dependent private assemblies, "
          u"and so on.");
  CZ_PROPERTY(self, EnterpriseConfigFile)
      .Caption(u"Configuration File")
      .Help(
          u"Reads a previously written report file and use the information in the file when performing the current "
          u"obfuscation.");
  CZ_PROPERTY(self, EnterpriseEncryptStrings)
      .Default(false)
      .Caption(u"Encrypt Strings")
      .Help(u"Encrypts the literal strings present in the obfuscated assemblies.");
  CZ_PROPERTY(self, EnterpriseNoSerializable)
      .Default(false)
      .Caption(u"No Serializable")
      .Help(u"Does not obfuscate the name of types to which you have applied the [Serializable] attribute.");
  CZ_PROPERTY(self, EnterpriseSatelliteAssemblies)
      .Caption(u"Satellite Assemblies")
      .Help(u"Updates the names of managed resources in culture-specific satellite resource assemblies.");
}

void TCZDemeanorAction::GetHiddenProperties(TStringList& names) const {
  Inherited::GetHiddenProperties(names);
  for (const StringView name : EnterpriseProperties) names.Add(name);
}

bool TCZDemeanorAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  TValidationFaults faults(error);
  if (const String exe = GetExecutable(); exe.empty() || !Os::FileExists(exe))
    faults.Report(u"Demeanor Options", u"Path to demeanor.exe not specified or not found", u"Demeanor");
  if (AssemblyName.empty()) faults.Report(u"Assembly Name", u"Assembly name has not been set");
  return faults.Valid();
}

String TCZDemeanorAction::GetExecutable() {
  const Ref<ICZDemeanorOptions> options = DemeanorOptions();
  return options ? options->GetDemeanorExe() : String();
}

/// The switch that turns a category's obfuscation off.
template <TDemeanorCategory Kind>
bool Spared(const T& self) {
  return !self.ObfuscateCategories.Contains(Kind);
}

/// The folder that Demeanor writes the assembly into, judged as a destination and made when it is missing.
bool AddOutputFolder(T& self, ICommandLineBuilder& commandLine) {
  if (self.OutputFolder.empty()) return true;
  const std::optional<Os::TGuardedPath> folder =
      TryExpandDestination(self, u"Output Folder", self.OutputFolder, Os::TGuardedOperation::Write);
  if (!folder) return false;
  const Os::TGuardedPath absolute = folder->Absolute();
  Os::ForceDirectories(absolute);
  commandLine.AddOutputArgument(u"/out:", absolute, TQuoted::qtAutoDouble);
  return true;
}

/// The report that Demeanor writes, judged the same way; its folder is made when it is missing.
bool AddReportFile(T& self, ICommandLineBuilder& commandLine) {
  if (self.ReportFile.empty()) return true;
  const std::optional<Os::TGuardedPath> report =
      TryExpandDestination(self, u"Report File", self.ReportFile, Os::TGuardedOperation::Write);
  if (!report) return false;
  const Os::TGuardedPath absolute = report->Absolute();
  Os::ForceDirectories(absolute.Beside({}));
  commandLine.AddOutputArgument(u"/report:", absolute, TQuoted::qtAutoDouble);
  return true;
}

constexpr StringView NamingNames[] = {u"alpha", u"numeric", u"unicode"};

const TSwitch<T> Switches[] = {
    {u"/all", &T::ObfuscateAll},
    {u"/cc", &T::CompilerControlled},
    {u"/insitu", &T::InSitu},
    {u"/v", &T::Verbose},
    {u"/x:",
     [](const T& self) { return self.Exclude.Count() > 0; },
     [](const T& self) { return self.Exclude.GetCommaText(); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    // Quoted when it holds a blank, so that the rest of the expression is not taken for an assembly.
    {.Name = u"/xr:", .IsOn = always, .Each = [](const T& self) { return self.RegularExpressions.Lines(); }},
    {u"/names:",
     always,
     [](const T& self) { return String(NamingNames[static_cast<int>(self.Naming)]); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    SwitchStep(AddOutputFolder),
    SwitchStep(AddReportFile),
    {u"/noEnumerations", Spared<dcEnumerations>},
    {u"/noEvents", Spared<dcEvents>},
    {u"/noFields", Spared<dcFields>},
    {u"/noMethods", Spared<dcMethods>},
    {u"/noParameters", Spared<dcParameters>},
    {u"/noProperties", Spared<dcProperties>},
    {u"/noTypes", Spared<dcTypes>},
    {u"/noResources", Spared<dcResources>},
    {u"/forceparameters", &T::ForceParameters},
};

bool TCZDemeanorAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep = u"";
  if (!AddSwitches(commandLine, *this, Switches)) return false;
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

}  // namespace Norvik::DotNetFrameWork
