/*
 * Compiles a Delphi project with its command-line compiler and judges the result. `Describe`
 * publishes the settings, script methods and events. `Execute` resets `FRun`, the state of one
 * run, and `RunCompile` passes a TPlan through stages that fill it in for the later ones; the
 * first to return false ends the run. The settings reach the compiler in an option file beside the
 * project, which is removed afterwards while the user's own comes back. The output callbacks count
 * messages in `FRun`, and those counts can fail a compile whose compiler returned 0.
 */
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"

#include "Core/Actions/Destination.h"
#include "Core/Actions/MessageGroup.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"
#include "PlugIns/DelphiPackage/Compile/PlatformSDK.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"
#include "PlugIns/DelphiPackage/Versions/EurekaLogPaths.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;

constexpr StringView MetricsCategory = u"Compiler";

// What a compile answers that its compiler passed and a rule of the action fails: a script of OnAfterCompile sees it.
constexpr int ImplicitImportsFound = 997;
constexpr int WarningsFound = 998;
constexpr int HintsFound = 997;

/// The settings of the options object that the action publishes too, under the same names, for the property grid and
/// for scripts; they are not switches of a command line.
struct TForwardedFlag {
  StringView Name;
  bool TDelphiCompilerOptions::*Member;
  /// The options object does not store NoConfig, and older files hold the other one here.
  bool StoredByAction{false};
};
// Each row becomes one property in `DescribeForwardedSettings`. The trailing true marks the two
// flags that the action stores itself, so a new row without it is stored by the options object
// alone.
constexpr TForwardedFlag ForwardedFlags[] = {
    {u"Optimisation", &TDelphiCompilerOptions::Optimisation},
    {u"StackFrames", &TDelphiCompilerOptions::StackFrames},
    {u"SafeDivide", &TDelphiCompilerOptions::SafeDivide},
    {u"VarStringChecks", &TDelphiCompilerOptions::VarStringChecks},
    {u"BoolEval", &TDelphiCompilerOptions::BoolEval},
    {u"ExtendedSyntax", &TDelphiCompilerOptions::ExtendedSyntax},
    {u"TypedPointers", &TDelphiCompilerOptions::TypedPointers},
    {u"OpenStrings", &TDelphiCompilerOptions::OpenStrings},
    {u"HugeStrings", &TDelphiCompilerOptions::HugeStrings},
    {u"AssignableConst", &TDelphiCompilerOptions::AssignableConst},
    {u"RangeChecking", &TDelphiCompilerOptions::RangeChecking},
    {u"IOChecking", &TDelphiCompilerOptions::IOChecking},
    {u"OverflowChecking", &TDelphiCompilerOptions::OverflowChecking},
    {u"DebugInfo", &TDelphiCompilerOptions::DebugInfo},
    {u"LocalSymbols", &TDelphiCompilerOptions::LocalSymbols},
    {u"ReferenceInfo", &TDelphiCompilerOptions::ReferenceInfo},
    {u"DefinitionsOnly", &TDelphiCompilerOptions::DefinitionsOnly},
    {u"Assertions", &TDelphiCompilerOptions::Assertions},
    {u"UseDebugDCU", &TDelphiCompilerOptions::UseDebugDCU},
    {u"ShowHints", &TDelphiCompilerOptions::ShowHints},
    {u"ShowWarnings", &TDelphiCompilerOptions::ShowWarnings},
    {u"ConsoleApp", &TDelphiCompilerOptions::ConsoleApp},
    {u"IncludeTD32", &TDelphiCompilerOptions::IncludeTD32},
    {u"IncludeRemoteSymbols", &TDelphiCompilerOptions::IncludeRemoteSymbols},
    {u"IncludeNamespaces", &TDelphiCompilerOptions::IncludeNamespaces},
    {u"ExportAllSymbols", &TDelphiCompilerOptions::ExportAllSymbols},
    {u"GenerateHPP", &TDelphiCompilerOptions::GenerateHPP},
    {u"UsePackages", &TDelphiCompilerOptions::UsePackages},
    {u"AlwaysUseDOFSearchPath", &TDelphiCompilerOptions::AlwaysUseDOFSearchPath},
    {u"AlwaysUseDelphiLibraryPath", &TDelphiCompilerOptions::AlwaysUseDelphiLibraryPath},
    {u"AlwaysUseConditionalsFromDOF", &TDelphiCompilerOptions::AlwaysUseConditionalsFromDOF, true},
    {u"StringChecks", &TDelphiCompilerOptions::StringChecks},
    {u"EmitRuntimeTypeInformation", &TDelphiCompilerOptions::EmitRuntimeTypeInformation},
    {u"NoConfig", &TDelphiCompilerOptions::NoConfig, true},
};

// The published name is a text of its own and is not derived from the member: scripts and files
// use it as it is written here.
struct TForwardedText {
  StringView Name;
  String TDelphiCompilerOptions::*Member;
};
constexpr TForwardedText ForwardedTexts[] = {
    {u"ExeDescription", &TDelphiCompilerOptions::ExeDescription},
    {u"OutputDir", &TDelphiCompilerOptions::OutputDir},
    {u"UnitOutputDir", &TDelphiCompilerOptions::UnitOutputDir},
    {u"BPLOutputDir", &TDelphiCompilerOptions::BPLOutputDir},
    {u"DCPOutputDir", &TDelphiCompilerOptions::DCPOutputDir},
    {u"BPIOutputDir", &TDelphiCompilerOptions::BPIOutputDir},
    {u"HPPOutputDir", &TDelphiCompilerOptions::HPPOutputDir},
    {u"OBJOutputDir", &TDelphiCompilerOptions::OBJOutputDir},
    {u"Conditionals", &TDelphiCompilerOptions::Conditionals},
    {u"SearchPath", &TDelphiCompilerOptions::SearchPath},
    {u"LibraryPath", &TDelphiCompilerOptions::LibraryPath},
    {u"UnitAliases", &TDelphiCompilerOptions::UnitAliases},
    {u"Packages", &TDelphiCompilerOptions::Packages},
    {u"NamspacePrefixes", &TDelphiCompilerOptions::NamespacePrefixes},
    {u"CustomVCLStyles", &TDelphiCompilerOptions::CustomVCLStyles},
};

// Adds up the occurrences of all the markers. The callers pass one marker for each language of the
// compiler, so a line "Unit1.pas(10) Warning: ..." matches the English one only and gives 1.
int CountOf(StringView line, std::initializer_list<StringView> markers) {
  int count = 0;
  for (const StringView marker : markers) count += StrCountSubStr(line, marker);
  return count;
}

using T = TDelphiCompilerAction;

/// What is compiled, with which compiler and how, and the resource script.
void DescribeBuild(TClassBuilder<TDelphiCompilerAction>& self) {
  CZ_PROPERTIES(self, ProjectFile, SettingsFile);
  // No fixed default can be given, since the constructor takes the version from the options of the
  // machine.
  self.Property(u"DelphiVersion", &T::GetDelphiVersion, &T::SetDelphiVersion).NoDefault();
  CZ_PROPERTY(self, Platform);
  CZ_PROPERTY(self, ConfigName).NoDefault();
  CZ_PROPERTY(self, UseProjectSettings);
  CZ_PROPERTY(self, BuildAll).Help(u"Build All");
  CZ_PROPERTY(self, ExtraCommandline)
      .Help(u"Add Extra command line options you wish to pass to the Delphi compiler here.");
  CZ_PROPERTY(self, StartingDir).Help(u"Starting Directory for the compiler.");
  CZ_PROPERTY(self, VerboseOutput);
  CZ_PROPERTY(self, WarningsAsError).Help(u"Treat Warnings as Errors");
  CZ_PROPERTY(self, HintsAsError).Help(u"Treat Hints as Errors");
  CZ_PROPERTY(self, AllowImplicitImport);
  CZ_PROPERTY(self, UseEurekaLogCompiler)
      .Help(u"Use the EurekaLog Compiler (ecc32.exe) instead of the delphi command line compiler");
  CZ_PROPERTIES(self, EurekalogVerboseLogging, UseFastDCCCompiler, FastDCCOptions, Use64bitCompiler, WorkAroundD5Bug,
                KeepCFG, UseVersionFromDOF);
  self.Property(u"UpdateDofFile", &T::UpdateDofFile, &T::SetUpdateDofFile);
  self.Property(u"UpdateVersionInfoKeys", &T::GetUpdateVersionInfoKeys, &T::SetUpdateVersionInfoKeys);
  CZ_PROPERTIES(self, UpdatePackageSource, CompileProjectResources, CompileRIDL, RIDLOutputSameFolder, GenTLBOptions);
  CZ_PROPERTY(self, IconFile).Help(u"Select the Icon file to be used as the projects main icon.");
  CZ_PROPERTY(self, RegenerateResource)
      .Help(u"Regenerate Resource before compiling. This is needed if you wish to update the version info.");
  CZ_PROPERTIES(self, IncludeManifest, ManifestFile);
  self.Property(u"ResourceCompilerType", &T::ResourceCompilerType, &T::SetResourceCompilerType);
  CZ_PROPERTIES(self, ResourceCompilerPath, ResourceCompilerOptions, UsePropertySet);
  CZ_PROPERTY(self, VersionInfoPropertySetName).Hidden();
  CZ_PROPERTIES(self, DebugVersionNumbers, FrameWorkType, PlatformSDKType, PlatformSDKFile, PlatformSDKSysRoot,
                PlatformSDKLibPath, PlatformSDKFrameworkPath);
}

/// A property of the action that is a member of its version information.
template <class Value>
auto VersionInfoProperty(TClassBuilder<TDelphiCompilerAction>& self, StringView name,
                         Value TVersionInfoContainer::*member) {
  // One lambda that returns a reference serves both reading and writing. No code runs on a change,
  // so a member whose change has a consequence, like AutoIncBuild or CodePage, gets a setter of
  // its own.
  return self.Property(name, [member](T& action) -> Value& { return action.VersionInfo.*member; });
}

/// The version information, which lives in its container.
void DescribeVersionInfo(TClassBuilder<TDelphiCompilerAction>& self) {
  using V = TVersionInfoContainer;
  VersionInfoProperty(self, u"IncludeVerInfo", &V::IncludeVersionInfo).Hidden();
  VersionInfoProperty(self, u"MajorVersion", &V::MajorVersion).Hidden();
  VersionInfoProperty(self, u"MinorVersion", &V::MinorVersion).Hidden();
  VersionInfoProperty(self, u"ReleaseVersion", &V::ReleaseVersion).Hidden();
  VersionInfoProperty(self, u"BuildVersion", &V::BuildVersion).Hidden();
  // Written through `SetAutoIncBuild`, which also registers or unregisters BuildVersion as a
  // dynamic property.
  self.Property(
          u"AutoIncBuild", [](T& action) { return action.VersionInfo.AutoIncBuild; }, &T::SetAutoIncBuild)
      .Default(1)
      .Hidden();
  VersionInfoProperty(self, u"IsDebug", &V::IsDebug).Hidden();
  VersionInfoProperty(self, u"IsPreRelease", &V::IsPreRelease).Hidden();
  VersionInfoProperty(self, u"IsSpecial", &V::IsSpecial).Hidden();
  VersionInfoProperty(self, u"IsPrivate", &V::IsPrivate).Hidden();
  VersionInfoProperty(self, u"IncludeCompileDate", &V::IncludeCompileDate);
  VersionInfoProperty(self, u"AutoUpdateFileVersion", &V::AutoUpdateFileVersionString);
  VersionInfoProperty(self, u"AutoUpdateProductVersion", &V::AutoUpdateProductVersionString);
  VersionInfoProperty(self, u"LinkProductVersionToFileVersion", &V::LinkFileAndProductVersion);
  // A yes-or-no view of FileType, which stays the only place where the kind of file is kept.
  self.Property(
          u"IsDLL", [](T& action) { return action.VersionInfo.FileType == TVersionFileType::DLL; },
          [](T& action, bool isDll) { action.VersionInfo.SetIsFileType(TVersionFileType::DLL, isDll); })
      .Hidden();
  // The start value comes from the Delphi options, as for CodePage below, so neither declares a
  // default.
  VersionInfoProperty(self, u"Locale", &V::Locale).Hidden().NoDefault();
  // The setter turns 0 into the default code page, which a plain reference to the member would not
  // do.
  self.Property(
          u"CodePage", [](T& action) { return action.VersionInfo.CodePage; }, &T::SetCodePage)
      .Hidden()
      .NoDefault();
  VersionInfoProperty(self, u"VersionInfoKeys", &V::VersionInfoKeys).Hidden();
}

/// The switches, which live in the options object that is stored as the child. A file may hold them above that child's
/// block, which replaces the object, so they land in it once it is read.
void DescribeForwardedSettings(TClassBuilder<TDelphiCompilerAction>& self) {
  // The options object's block stores them, unless the action stores a flag too.
  const auto forwarded = [](auto&& row) { row.NotStored().LandsInChild(); };
  for (const TForwardedFlag& row : ForwardedFlags) {
    // Copied so that the lambda holds the member pointer itself and not a reference to the row.
    // The lambda looks up `action.Options` at each access and thus follows the object when a child
    // block replaces it.
    const auto member = row.Member;
    auto property =
        self.Property(row.Name, [member](T& action) -> bool& { return (*action.Options).*member; }).LandsInChild();
    if (!row.StoredByAction) property.NotStored();
  }
  for (const TForwardedText& row : ForwardedTexts) {
    const auto member = row.Member;
    forwarded(self.Property(row.Name, [member](T& action) -> String& { return (*action.Options).*member; }));
  }
  // The options object offers alignment through a getter and a setter, so there is no bool member
  // that a row of the table could point to.
  forwarded(self.Property(
      u"AlignFields", [](T& action) { return action.Options->GetAlignFields(); },
      [](T& action, bool align) { action.Options->SetAlignFields(align); }));
  forwarded(self.Property(u"Mapfile", [](T& action) -> TMapFileType& { return action.Options->Mapfile; }));
  forwarded(
      self.Property(u"LinkerOutput", [](T& action) -> TLinkerOutputType& { return action.Options->LinkerOutput; }));
  forwarded(self.Property(u"MinStackSize", [](T& action) -> uint32_t& { return action.Options->MinStackSize; }));
  forwarded(self.Property(u"MaxStackSize", [](T& action) -> uint32_t& { return action.Options->MaxStackSize; }));
  forwarded(self.Property(u"ImageBase", [](T& action) -> uint32_t& { return action.Options->ImageBase; }));
}

/// What scripts call, and the events of a compile.
void DescribeScripting(TClassBuilder<TDelphiCompilerAction>& self) {
  self.Row(ScriptMethod(u"SetVersionInfoKey", &T::SetVersionInfoKey, u"Name, Value"));
  self.Row(ScriptMethod(u"GetVersionInfoKey", &T::GetVersionInfoKey, u"Name"));
  self.Row(ScriptMethod(u"SetDelphiVariable", &T::SetDelphiVariable, u"Version, Name, Value"));
  self.Row(ScriptMethod(u"ReloadPackageList", &T::ReloadPackageList));
  // The names here have to agree with those that the `RunEvent` calls pass, such as SkipCompile in
  // `Compile`. A ptVar parameter is one whose changed value the action reads after the script has
  // run.
  self.Event(u"OnSetVersionNumbers", {{u"Action"},
                                      {u"MajorVersion", TScriptParamType::ptVar, u"Integer"},
                                      {u"MinorVersion", TScriptParamType::ptVar, u"Integer"},
                                      {u"ReleaseVersion", TScriptParamType::ptVar, u"Integer"},
                                      {u"BuildVersion", TScriptParamType::ptVar, u"Integer"}});
  self.Event(u"OnGenerateResourceScript", {{u"Action"},
                                           {u"SkipResource", TScriptParamType::ptVar, u"Boolean"},
                                           {u"FileVersion", TScriptParamType::ptVar, u"Integer"},
                                           {u"ProductVersion", TScriptParamType::ptVar, u"Integer"}});
  self.Event(u"OnBeforeCompileResource", {{u"Action"}, {u"SkipResource", TScriptParamType::ptVar, u"Boolean"}});
  self.Event(u"OnAfterCompileResource", {{u"Action"}, {u"UpdateDOF", TScriptParamType::ptVar, u"Boolean"}});
  self.Event(u"OnGenerateCFG", {{u"Action"}, {u"LibraryPath", TScriptParamType::ptVar}});
  self.Event(u"OnCFGGenerated", {{u"Action"}, {u"CFGStrings", TScriptParamType::ptConst, u"TStrings"}});
  self.Event(u"OnBeforeCompile", {{u"Action"}, {u"SkipCompile", TScriptParamType::ptVar, u"Boolean"}});
  self.Event(u"OnAfterCompile", {{u"Action"}, {u"CompilerResult", TScriptParamType::ptVar, u"Integer"}});
}

/// The sections and captions of the property grid.
void DescribeSections(TClassBuilder<TDelphiCompilerAction>& self) {
  // The `About` calls that follow a `Section` belong to it, so the order of the calls is the
  // grouping.
  self.Section(u"Build Options");
  self.About(u"DelphiVersion").Caption();
  self.About(u"BuildAll").Caption(u" Build All");
  self.About(u"ExtraCommandline").Caption();
  self.About(u"RegenerateResource").Caption(u"Regenerate Resource");
  self.About(u"UseEurekaLogCompiler").Caption();
  self.Section(u"Project");
  self.About(u"ProjectFile").Caption(u"Delphi Project").Help(u"Delphi Project File");
  self.About(u"IconFile").Caption(u"Icon");
  self.About(u"StartingDir").Caption(u"Starting Directory");
  for (const StringView name : {u"ExeDescription", u"Packages", u"UsePackages", u"AlwaysUseDOFSearchPath",
                                u"AlwaysUseDelphiLibraryPath", u"AlwaysUseConditionalsFromDOF"})
    self.About(name).Caption();
  self.About(u"UseVersionFromDOF").Caption(u"AlwaysUseVersionFromDOF");
  struct TGroup {
    StringView Section;
    std::initializer_list<StringView> Names;
  };
  // Messages appears twice, first with the compiler's own switches and then with the rules by
  // which the action fails a compile.
  for (const TGroup& group : {
           TGroup{u"Code Generation", {u"Optimisation", u"AlignFields", u"StackFrames", u"SafeDivide"}},
           {u"Syntax Options",
            {u"VarStringChecks", u"BoolEval", u"ExtendedSyntax", u"TypedPointers", u"OpenStrings", u"HugeStrings",
             u"AssignableConst"}},
           {u"Runtime Errors", {u"RangeChecking", u"IOChecking", u"OverflowChecking"}},
           {u"Debugging",
            {u"DebugInfo", u"LocalSymbols", u"ReferenceInfo", u"DefinitionsOnly", u"Assertions", u"UseDebugDCU"}},
           {u"Messages", {u"ShowHints", u"ShowWarnings"}},
           {u"Map File", {u"Mapfile"}},
           {u"Exe/DLL Options", {u"ConsoleApp", u"IncludeTD32", u"IncludeRemoteSymbols"}},
           {u"Linker Output", {u"LinkerOutput", u"IncludeNamespaces", u"ExportAllSymbols", u"GenerateHPP"}},
           {u"Memory Sizes", {u"MinStackSize", u"MaxStackSize", u"ImageBase"}},
           {u"Directories",
            {u"OutputDir", u"UnitOutputDir", u"BPLOutputDir", u"DCPOutputDir", u"Conditionals", u"SearchPath",
             u"LibraryPath", u"UnitAliases"}},
           {u"Messages", {u"WarningsAsError", u"HintsAsError", u"AllowImplicitImport"}},
           {u"Resource Compiler", {u"ResourceCompilerType", u"ResourceCompilerPath", u"ResourceCompilerOptions"}},
           {u"RIDL", {u"CompileRIDL", u"RIDLOutputSameFolder"}},
       }) {
    self.Section(group.Section);
    for (const StringView name : group.Names) self.About(name).Caption();
  }
  self.About(u"CompilerVersion").Help(u"Select the Delphi Compiler version you wish to use.");
}

}  // namespace

void TDelphiCompilerAction::Describe(TClassBuilder<TDelphiCompilerAction>& self) {
  // Files refer to the action by this text, so it has to stay the same even if the class is
  // renamed.
  self.StoredAs(u"action.delphi.compile");
  self.Action({.Name = u"Build Delphi", .HelpTopic = 650, .QuickHelp = u"Plugins\\Delphi.html"});
  // Has to match the value that the constructor sets.
  self.Redeclare(u"TimeoutLength").Default(1);
  DescribeBuild(self);
  DescribeVersionInfo(self);
  // A second way to the compiler version beside DelphiVersion, which is the one that is stored.
  self.Property(u"CompilerVersion", &T::GetCompilerVersion, &T::SetCompilerVersion).NotStored().Hidden();
  // The switches as one object, which the project file stores as the action's child.
  self.Property(u"Options", [](const T& action) { return action.Options; }).Hidden();
  // The same options object in a dispatch wrapper, through which scripts can reach its members.
  self.Property(u"CompilerOpt",
                [](const T& action) { return CoreScriptingService().GetDispatchWrapper(action.Options.Get()); })
      .Hidden();
  // The three counts read `FRun`, which `Execute` clears, so between runs they show the last
  // compile.
  self.Property(u"WarningCount", [](const T& action) { return action.FRun.Warnings; }).NotStored();
  self.Property(u"HintCount", [](const T& action) { return action.FRun.Hints; }).NotStored();
  self.Property(u"ErrorCount", [](const T& action) { return action.FRun.Errors; }).NotStored();
  DescribeForwardedSettings(self);
  DescribeScripting(self);
  DescribeSections(self);
}

// The container expands its texts through this callback and needs to know nothing of the action.
// It is a member, so the captured `this` outlives it.
TDelphiCompilerAction::TDelphiCompilerAction()
    : VersionInfo(
          [this](StringView name, StringView value) { return TryExpandExpression(name, value, TIfBlank::Allow); }) {
  TimeoutLength = 1;
  SetCanTerminate(true);
  // The list holds "Name=Value" lines, so a key without a value still needs its equals sign to be
  // found by name.
  for (const StringView key :
       {u"CompanyName=", u"FileDescription=", u"FileVersion=0.0.0.0", u"InternalName=", u"LegalCopyright=",
        u"LegalTrademarks=", u"OriginalFilename=", u"ProductName=", u"ProductVersion=0.0.0.0", u"Comments="})
    VersionInfo.VersionInfoKeys.Add(key);
  VersionInfo.IncludeVersionInfo = false;
  // Zero asks for the default code page.
  SetCodePage(0);
  // The options may be absent; the version and the locale then keep the values that they were
  // declared with.
  if (const Ref<TCZDelphiOptions> options = DelphiOptions()) {
    DelphiVersion = options->DefaultCompilerVersion;
    VersionInfo.Locale = options->DefaultLocale;
  }
  // Comes last because the variables are built from the version, configuration and platform set by
  // then.
  UpdateVariableNameSpace();
}

// BuildVersion is a dynamic property only while the build number counts up, as `SaveVersionInfo`
// then changes it during a run.
void TDelphiCompilerAction::SetAutoIncBuild(bool increase) {
  VersionInfo.AutoIncBuild = increase;
  if (increase) {
    RegisterDynamicProperty(u"BuildVersion");
  } else {
    UnRegisterDynamicProperty(u"BuildVersion");
  }
}

void TDelphiCompilerAction::SetCodePage(int codePage) {
  const Ref<TCZDelphiOptions> options = DelphiOptions();
  // A code page of 1250 is kept. Zero becomes the options' default, or 1252 where there are no
  // options.
  VersionInfo.CodePage = codePage != 0 ? codePage : options ? options->DefaultCodePage : 1252;
}

bool TDelphiCompilerAction::Validate(ICZActionValidationError& error) {
  // The list may already hold errors of others, so the result compares the counts and says only
  // whether this action added one.
  const int before = error.GetErrors().Count();
  if (ProjectFile.empty()) error.AddError(u"Project File", u"Project file has not been set");
  // The comparison ignores case. CONFIG is defined from ConfigName, so a name that contains it
  // would refer to itself.
  if (ContainsText(ConfigName, u"%CONFIG%"))
    error.AddError(u"Config Name",
                   u"Config Name cannot contain %CONFIG% as it would cause recursion, CONFIG is a reserved variable "
                   u"name in the Delphi Action");
  return error.GetErrors().Count() == before;
}

String TDelphiCompilerAction::GetObjectLockID() const {
  // Compiles of one project share its option file.
  try {
    // The full path is used so that a relative and an absolute spelling of one project give the
    // same lock.
    return Os::TPathUtils::ExpandRelativePath(ExpandExpression(ProjectFile), Os::GetCurrentDir());
  } catch (const std::exception&) {
    // Expanding fails, for example, on an undefined variable. The text as entered still serves as
    // an ID, and the compile reports the error itself.
    return ProjectFile;
  }
}

// The action's own variables sit in front of those of its parent. The link is renewed on each
// request, because the action may have moved to another parent, and left alone when it is already
// right.
Ref<TVariableNamespace> TDelphiCompilerAction::GetVariableNameSpace() const {
  const Ref<ICZAction> parent = GetParent();
  const Ref<TVariableNamespace> outer = parent ? parent->GetVariableNameSpace() : Inherited::GetVariableNameSpace();
  if (FVariables->GetParentNamespace() != outer) FVariables->SetParentNamespace(outer.Get());
  return FVariables;
}

// Rebuilds the action's variables from three sources: those of the Delphi version, the project's
// lines in `FRun.Overlay`, and CONFIG and PLATFORM. It has to run again whenever one of them
// changes, as `LoadZarnSettings` does after filling the overlay.
void TDelphiCompilerAction::UpdateVariableNameSpace() {
  TStringList lines = TDelphiVariables::Lines(DelphiVersion);
  for (int index = 0; index < FRun.Overlay.Count(); ++index) {
    // An overlay line takes the place of one with the same name: "A=1" from the version and "A=2"
    // from the project leave only "A=2".
    const int at = lines.IndexOfName(FRun.Overlay.NameAt(index));
    if (at >= 0) lines.Delete(at);
    lines.Add(FRun.Overlay[index]);
  }
  // A reference to %CONFIG% is cut out here as well, since `Validate` only reports it and the
  // constructor and the setters get here without it.
  lines.Add(u"CONFIG=" + ReplaceText(ConfigName, u"%CONFIG%", {}));
  // Compilers before XE2 build for Win32 only, whatever Platform says.
  lines.Add(u"PLATFORM=" + (DelphiVersion >= DelphiXE2 ? GetPlatformName() : String(u"Win32")));
  // Without this, variables of an earlier version or project would linger.
  FVariables->Clear();
  for (int index = 0; index < lines.Count(); ++index) {
    const String name = lines.NameAt(index), value = lines.ValueAt(index);
    FVariables->AddVariable(
        {.Name = name, .GroupName = u"Delphi", .Type = TVariableType::btString, .DefaultValue = value});
    FVariables->SetVariableValue(name, Variant(value));
  }
}

std::optional<String> TDelphiCompilerAction::ActionExpandExpression(StringView text) const {
  // No value means that there is nothing for this action to expand; older versions do not know the
  // $(...) form.
  if (DelphiVersion < Delphi2010 || !Contains(text, u"$(")) return std::nullopt;
  // With the configuration Debug and the platform Win32, "$(PLATFORM)/$(CONFIG)" becomes
  // "Win32/Debug". The configuration goes in first, so a $(PLATFORM) inside its name is replaced
  // too. Other $(...) names stay as they are.
  return ReplaceText(ReplaceText(text, u"$(CONFIG)", ConfigName), u"$(PLATFORM)", GetPlatformName());
}

// True for a variable that does not exist. A variable that exists with a blank value is not told
// apart from a filled one.
bool TDelphiCompilerAction::IsDefinedEmpty(StringView name) const { return !IsVariableDefined(name); }

// Builds the name of the variable that holds the compiler's path and expands it. An empty answer
// means that the version is not installed, which `SelectCompiler` reports.
String TDelphiCompilerAction::GetCompilerExe() const {
  const String prefix = CompilerVersionToVariablePrefix(DelphiVersion);
  String name;
  if (IsBCB(DelphiVersion)) {
    // BCB3 itself gives "BCB3DCC" and the enumerator after it "BCB4DCC", so the BCB values have to
    // stay consecutive.
    name = u"BCB" + IntToStr(static_cast<int>(DelphiVersion) - static_cast<int>(BCB3) + 3) + u"DCC";
  } else if (DelphiVersion < DelphiXE2) {
    name = prefix;
  } else {
    using enum TPlatform;
    // One entry for each TPlatform value, in the order of the enumeration. A new platform needs
    // its entry at the same position, or the index below picks a wrong one or runs past the end.
    constexpr StringView suffixes[] = {u"WIN32", u"WIN64", u"WIN64", u"OSX32", u"LINUX64", u"OSX64", u"OSXARM64"};
    name = prefix + suffixes[static_cast<size_t>(Platform)];
    // The 64-bit compiler exists as a separate program only from Delphi 12 on and only for Windows
    // targets; elsewhere the switch has no effect.
    if (DelphiVersion >= Delphi12 && Use64bitCompiler && (Platform == Win32 || Platform == Win64 || Platform == Win64x))
      name += u"_x64";
  }
  // A version that is not installed has no such variable: its compiler is simply not found.
  if (IsDefinedEmpty(name)) return {};
  return Trim(ExpandExpression(u"%" + name + u"%"));
}

// Receives the compiler's output while it runs. Each line is searched for counts, and the whole
// piece is then passed on as one message.
void TDelphiCompilerAction::OnStdOutData(IProcess&, StringView data) {
  for (const String& line : SplitLines(data)) {
    // With AllowImplicitImport set nothing is counted, so the fail rule has nothing to find.
    if (!AllowImplicitImport && Contains(line, u"implicitly imported into package")) ++FRun.ImplicitImports;
    // The texts are those of the English, French and German compilers. A compiler in another
    // language would leave the counts at 0.
    FRun.Warnings += CountOf(line, {u") Warning: ", u") Avertissement: ", u") Warnung: "});
    FRun.Hints += CountOf(line, {u") Hint: ", u") Conseil: ", u") Hinweis: "});
    // The marker includes the first letter of the message code, E or F, so a bare "Error:" in
    // other text is not counted.
    FRun.Errors += CountOf(line, {u") Error: E", u") Fatal: F", u") Fehler: E", u") Fataler: F"});
    // The closing summary, such as "1234 lines, 0.5 seconds", gives 1234. Text in front that is
    // not a number gives 0, and a later summary replaces an earlier one.
    size_t at = line.find(u" lines, ");
    if (at == String::npos) at = line.find(u" zeilen, ");
    if (at != String::npos) FRun.Lines = TryStrToInt(Trim(line.substr(0, at))).value_or(0);
  }
  SendMessage(data, Information);
}

// Each piece that arrives on the error stream counts as one error, however many lines it has.
void TDelphiCompilerAction::OnStdErrData(IProcess&, StringView data) {
  if (!AllowImplicitImport && Contains(data, u"implicitly imported into package")) ++FRun.ImplicitImports;
  SendMessage(data, Error);
  ++FRun.Errors;
}

bool TDelphiCompilerAction::Execute() {
  TCZMultiExecAction::Execute();
  // Cleared before the variables are rebuilt, because they take in `FRun.Overlay`, and that still
  // holds the lines of the previous run's project.
  FRun = {};
  UpdateVariableNameSpace();
  return RunCompile();
}

int TDelphiCompilerAction::RunCompiler(const String& exe, const String& params, const Os::THandedFolder& folder,
                                       bool reduce) {
  // Stops a run that was terminated between two programs. The exception ends up in the `Attempt`
  // around the compile.
  if (IsTerminateRequested()) throw Exception(u"The build was terminated.");
  // The normal compile gets its process from `NewActionProcess`. The repeated one for Delphi 5
  // uses a plain process, which has to be given the timeout here.
  const Ref<IProcess> process = reduce ? NewActionProcess() : TProcess::NewProcess();
  // TimeoutLength is in minutes and the process counts milliseconds: 1 becomes 60000.
  if (!reduce && EnableTimeout) process->Timeout = TimeoutLength * 60000;
  process->SetExecutable(exe);
  process->Params = params;
  process->HideWindow = true;
  process->WaitForCompletion = true;
  process->StartDir = folder;
  // Lets a request to terminate the action end a compiler that is already running.
  process->TerminateEvent = &GetExecuteEvent();
  // Sends the program's output to `OnStdOutData` and `OnStdErrData`, which do the counting.
  process->CallBack = this;
  const int code = process->Execute();
  // The timeout is only explained here; the exit code still decides the result.
  if (process->GetTimedOut()) SendMessage(u"Action timed out after " + IntToStr(TimeoutLength) + u" minutes.", Error);
  return code;
}

// Collects what the options object needs to write the option file, lets scripts change the library
// path and the finished lines, and saves them. Exceptions pass through to the `Attempt` in
// `CompileWithOptionFile`.
bool TDelphiCompilerAction::OutputCFG(const String& project, const String& cfgFile, const TOutputFolders& outputs) {
  const TMessageGroup group(*this, u"Generating compiler configuration file...");
  // The options object reaches the action's expansion, variables and scripts only through these
  // callbacks. They capture this call's frame and the action, so the context must not be kept.
  TCFGContext context{
      .Version = DelphiVersion,
      .Platform = Platform,
      .ProjectFile = project,
      .Expand = [this](StringView text) { return ExpandExpression(text); },
      .TryExpand = [this](StringView label, StringView text) { return TryExpandExpression(label, text); },
      .IsDefined = [this](StringView name) { return IsVariableDefined(name); },
      .OnGenerateCFG = [this](StringView path) -> std::optional<String> {
        // Without a script there is no replacement, which differs from a script that returns an
        // empty path.
        if (!HasScriptText(u"OnGenerateCFG")) return std::nullopt;
        // The script receives a reference to this variant, so whatever it assigns to LibraryPath
        // is read back below.
        Variant value{String(path)};
        RunEvent(u"OnGenerateCFG", {{u"LibraryPath", Variant::ReferenceTo(value)}});
        return value.AsString();
      },
      .Folders = outputs};
  context.SDKLines = GeneratePlatformSDKOptions();
  // A callback, so that the project is read only if the generator asks for its directories. They
  // go into a separate object and leave the action's own settings alone.
  context.ProjectDirectories = [this] {
    return LoadProjectOptions(FRun.Settings, TCZUseProjectSettings{TCZUseProjectSetting::usDirectories}, FRun.Config);
  };
  TStringList lines;
  Options->GenerateCFG(context, lines);
  if (HasScriptText(u"OnCFGGenerated")) {
    // Scripts work on an object, so the lines are wrapped for the event and copied back. The
    // parameter is constant, but the content of the list can still be edited.
    const auto strings = New<TStringsObject>();
    strings->Lines = lines;
    RunEvent(u"OnCFGGenerated", {{u"CFGStrings", Variant(Ref<IDispatch>(strings))}});
    lines = strings->Lines;
  }
  SendMessage(u"Saving compiler configuration file : " + cfgFile);
  // Saved after the event, so the file holds the script's changes.
  Os::TFileWriter::SaveToFile(Core::NamedDestination(cfgFile, Os::TGuardedOperation::Write), lines.GetText(),
                              TEncoding::Utf8);
  return true;
}

// The option lines that tell the linker where the SDK of a foreign platform lies. An empty list
// means that none are needed.
std::vector<String> TDelphiCompilerAction::GeneratePlatformSDKOptions() const {
  using enum TPlatform;
  // Versions before XE5 and C++Builder take no such lines, and neither do the platforms not named
  // in the next test.
  if (DelphiVersion < DelphiXE5 || IsBCB(DelphiVersion)) return {};
  if (Platform != OSX32 && Platform != Linux64 && Platform != OSX64 && Platform != OSXARM64) return {};
  String root, frameworks, libraries;
  if (PlatformSDKType == TPlatformSDKType::CustomSDK) {
    root = ExpandExpression(PlatformSDKSysRoot);
    frameworks = ExpandExpression(PlatformSDKFrameworkPath);
    libraries = ExpandExpression(PlatformSDKLibPath);
  } else {
    String file;
    // Three sources for the SDK: paths entered in the action, a file named there, or the one
    // chosen by the project or the IDE. The last two end in a file that is read below.
    if (PlatformSDKType == TPlatformSDKType::FileSDK) {
      file = ExpandExpression(PlatformSDKFile);
    } else {
      // The project's own choice, else the IDE's default SDK of the platform. A project without a ".dproj" has no
      // choice of its own, and one that cannot be read fails the option file.
      String name;
      if (Os::FileExists(Os::ChangeFileExt(FRun.Settings, u".dproj")))
        name = LoadProjectOptions(FRun.Settings, {}, FRun.Config)->PlatformSDKs[static_cast<size_t>(Platform)];
      // For Linux64 the variable asked for is "SDK_Default_Linux64".
      if (name.empty()) name = TDelphiVariables::GetVariable(DelphiVersion, u"SDK_Default_" + GetPlatformName());
      // With no SDK chosen anywhere the lines are left out and the compile goes on.
      if (name.empty()) return {};
      file = Os::TPathUtils::GetUserAppDataFolder() + u"Embarcadero/BDS/" + VersionRow(DelphiVersion).RegistryVersion +
             u"/" + name;
    }
    const TPlatformSDK sdk = TPlatformSDK::LoadFromFile(file);
    root = ExpandExpression(sdk.SystemRoot);
    // The root is passed separately, so "$(SDKROOT)/System/Library" becomes "/System/Library". The
    // form with the second bracket goes first, because replacing the shorter one first would leave
    // that bracket behind.
    frameworks = ExpandExpression(ReplaceText(ReplaceText(sdk.FrameworkPaths, u"$(SDKROOT))", {}), u"$(SDKROOT)", {}));
    libraries = ExpandExpression(sdk.LibPaths);
  }
  // Linux gets the library paths and the other platforms the framework paths; the value that does
  // not apply is dropped.
  if (Platform == Linux64) return {u"--syslibroot:" + root, u"--libpath:" + libraries};
  return {u"--syslibroot:" + root, u"--frameworkpath:" + frameworks};
}

// Callable from scripts. Only the package list is taken over from the project, and a failure is
// reported as a message and leaves the old list in place.
void TDelphiCompilerAction::ReloadPackageList() {
  const std::optional<String> project = TryExpandExpression(u"Projectfile", ProjectFile, TIfBlank::Allow);
  if (!project) return;
  const std::optional<String> settings = TryExpandExpression(u"Settingsfile", SettingsFile, TIfBlank::Allow);
  if (!settings) return;
  const std::optional<String> config = TryExpandExpression(u"ConfigName", ConfigName, TIfBlank::Allow);
  if (!config) return;
  try {
    // Without a settings file the loader takes the project's own, by its extension, as a compile does.
    Options->Packages = LoadProjectOptions(settings->empty() ? *project : *settings,
                                           TCZUseProjectSettings{TCZUseProjectSetting::usPackages}, *config)
                            ->Packages;
  } catch (const std::exception& error) {
    SendMessage(u"Error loading package list from projectsettings : " + ExceptionMessage(error), Error);
  }
}

// Reads the project into a new options object, so the action's own settings stay untouched, unlike
// in `LoadSettings`. It throws where no loader exists or the file cannot be read, so callers
// decide what a failure means.
Ref<TDelphiCompilerOptions> TDelphiCompilerAction::LoadProjectOptions(const String& settings,
                                                                      TCZUseProjectSettings groups,
                                                                      StringView config) const {
  const std::unique_ptr<ICZDelphiSettingsLoader> loader = CreateSettingsLoader(DelphiVersion);
  if (!loader) throw Exception(u"No Settings Loader registered for Delphi version " + EnumName(DelphiVersion));
  const Ref<TDelphiCompilerOptions> options = New<TDelphiCompilerOptions>();
  loader->LoadSettings(settings, groups, *options, GetPlatformName(), config);
  return options;
}

// Answers whether a script ran. A script that fails raises an exception, which the `Attempt`
// around the calling step turns into a failed step, so callers need not test for it.
bool TDelphiCompilerAction::RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments) {
  const TScriptOutcome outcome = RunScriptEvent(name, arguments);
  if (outcome == TScriptOutcome::Failed) throw Exception(u"The script of " + name + u" failed.");
  return outcome == TScriptOutcome::Ran;
}

void TDelphiCompilerAction::LoadZarnSettings(const String& settings) {
  // The project's values hold for this run only: other compiles, also parallel ones, keep theirs.
  const std::unique_ptr<TCZCodeGearSettingsLoader> loader = CreateZarnLoader(DelphiVersion);
  try {
    // A project without the package manager, and a version that knows none, still define ZarnSearch.
    if (std::optional<TStringList> lines =
            loader ? loader->LoadZarnSettings(settings, GetPlatformName()) : std::nullopt) {
      FRun.Overlay = std::move(*lines);
    } else if (!IsBCB(DelphiVersion)) {
      FRun.Overlay.Add(u"ZarnSearch=");
    }
  } catch (const std::exception& error) {
    // The compile goes on without them.
    SendMessage(u"Error loading Zarn settings from project : " + ExceptionMessage(error), Error);
  }
  // Only this turns the overlay into variables, and it runs after a failure too. The output
  // folders are expanded later and may refer to them.
  UpdateVariableNameSpace();
}

bool TDelphiCompilerAction::RunCompile() {
  SendProgress(u"Preparing project files...", 5);
  // What one stage finds out for the later ones. It lives for this run only, like `FRun`.
  TPlan plan;
  // The order counts. `ResolveProject` sets the settings file and configuration that
  // `LoadSettings` reads, and `LoadSettings` may replace the output folders and adds variables
  // before `JudgeOutputFolders` expands them. The chain stops at the first failure.
  if (!ResolveProject(plan) || !ResolveFolders(plan) || !LoadSettings(plan) || !JudgeOutputFolders(plan) ||
      !SelectCompiler(plan))
    return false;
  // Version information read from the project takes precedence, so the property set is not
  // consulted then.
  if (VersionInfo.IncludeVersionInfo && UsePropertySet && !plan.VersionInfoFromProject) {
    if (VersionInfoPropertySetName.empty()) return Fail(u"PropertySet name is blank");
    if (!LoadVersionInfoFromPropertySet()) return false;
  }
  // The event may still change the version numbers, so it comes before the resource is generated
  // from them.
  if (!DoSetVersionNumbersEvent() || !BuildResources(plan)) return false;
  return CompileWithOptionFile(plan);
}

// Settles the project's path, the settings file and the configuration. What goes wrong inside the
// `Attempt`, such as an undefined variable or a path that may not be written, ends the run with
// its message.
bool TDelphiCompilerAction::ResolveProject(TPlan& plan) {
  String& project = plan.Project;
  const bool resolved = Attempt(*this, u"Error in Project File property : ", TDetail::SameLine, [&] {
    // The configuration and resource files are written beside the project and its settings, over older ones.
    const Os::TWrittenPath written = ExpandPath(ProjectFile);
    // Judged as a destination although the project is mostly read, because files are created
    // beside it.
    Os::GuardDestination(written, Os::TGuardedOperation::Write);
    project = Os::TPathUtils::CompressRelativePath(written.Expanded());
    // Compared in lower case, so "App.DPR" is accepted.
    const String extension = LowerCase(Os::ExtractFileExt(project));
    if (extension != u".dpr" && extension != u".dpk" && extension != u".pas")
      return Fail({u"Invalid file extension: " + Os::ExtractFileExt(project),
                   u"The Delphi compiler requires either .dpr, .dpk or .pas files"});
    // A compiler started in the project's folder would read a relative path from there.
    project = Os::TPathUtils::ExpandRelativePath(project, Os::GetCurrentDir());
    if (!SettingsFile.empty()) {
      const Os::TWrittenPath written = ExpandPath(SettingsFile);
      Os::GuardDestination(written, Os::TGuardedOperation::Write);
      FRun.Settings = Os::TPathUtils::CompressRelativePath(written.Expanded());
    } else {
      // Without a settings file the project's own is used, named by the version: for "App.dpr",
      // Delphi 2005 and 2006 give "App.bdsproj", 2007 and later "App.dproj", and the older ones
      // and C++Builder "App.dof".
      const StringView extension = DelphiVersion == Delphi2005 || DelphiVersion == Delphi2006 ? u".bdsproj"
                                   : DelphiVersion >= Delphi2007 && !IsBCB(DelphiVersion)     ? u".dproj"
                                                                                              : u".dof";
      FRun.Settings = Os::ChangeFileExt(project, extension);
    }
    return true;
  });
  if (!resolved) return false;
  // Configurations exist from Delphi 2007 on; for the others `FRun.Config` stays empty.
  if (DelphiVersion >= Delphi2007 && !IsBCB(DelphiVersion)) {
    const std::optional<String> config = TryExpandExpression(u"ConfigName", ConfigName, TIfBlank::Allow);
    if (!config) return false;
    if (config->empty() && UseProjectSettings.Bits() != 31)
      return Fail(u"No configuration specified, unable to load settings from project.");
    FRun.Config = *config;
  }
  // Only the project has to exist at this point. A missing settings file is left to the steps that
  // read it.
  if (!Os::FileExists(project)) return Fail(u"Error : Project file not found : " + project);
  return true;
}

bool TDelphiCompilerAction::ResolveFolders(TPlan& plan) {
  // Wrapped because expanding throws on a bad expression. The text is kept unquoted and goes to
  // the compiler as it is.
  if (!Attempt(*this, u"Error in ExtraCommandline property : ", TDetail::SameLine, [&] {
        plan.Extra = ExpandExpression(ExtraCommandline);
        return true;
      }))
    return false;
  // The resource compiler and the type-library generator write into the working folder.
  plan.Folder = TryExpandHandedFolder(*this, u"StartingDir", StartingDir, TIfBlank::Allow);
  // No value is a failed expansion and ends the run. An empty path is a blank setting, for which
  // the project's folder is taken below; the project's path is absolute by now, so that folder is
  // known.
  if (!plan.Folder) return false;
  // Beside the project, whose lead was judged where it was expanded.
  if (plan.Folder->Path().Path().empty())
    plan.Folder = Core::NamedFolder(Os::ExcludeTrailingPathDelimiter(Os::ExtractFilePath(plan.Project)));
  return true;
}

// Expands the output folders once and checks that they may be written, before a file is created.
// The results go into `plan.Outputs`, from where `OutputCFG` takes them.
bool TDelphiCompilerAction::JudgeOutputFolders(TPlan& plan) {
  using O = TDelphiCompilerOptions;
  struct TOutput {
    // A row ties a setting of the options object to the member of TOutputFolders that receives its
    // judged path.
    String O::*Setting;
    std::optional<Os::TGuardedPath> TOutputFolders::*Folder;
    StringView Caption;
    /// For a setting that expands to nothing; none where that leaves the folder to another.
    StringView Blank;
  };
  for (const auto& [setting, folder, caption, blank] : {
           TOutput{&O::OutputDir, &TOutputFolders::Output, u"OutputDir",
                   u"Error: Output directory variable is blank [%s]."},
           {&O::UnitOutputDir, &TOutputFolders::Units, u"UnitOutputDir",
            u"Error: Unit output directory variable is blank [%s]."},
           {&O::BPLOutputDir, &TOutputFolders::BPL, u"BPLOutputDir",
            u"Error: Bpl output directory variable is blank [%s]."},
           {&O::DCPOutputDir, &TOutputFolders::DCP, u"DCPOutputDir",
            u"Error: Dcp output directory variable is blank [%s]."},
           {&O::OBJOutputDir, &TOutputFolders::OBJ, u"OBJOutputDir", {}},
           {&O::BPIOutputDir, &TOutputFolders::BPI, u"BPIOutputDir", {}},
           {&O::HPPOutputDir, &TOutputFolders::HPP, u"HPPOutputDir", {}},
       }) {
    const String& value = (*Options).*setting;
    // A folder that is not set is left without a value and is not an error.
    if (Trim(value).empty()) continue;
    std::optional<Os::TGuardedPath> judged =
        TryExpandDestination(*this, caption, value, Os::TGuardedOperation::Write, TIfBlank::Allow, TTrim::Blanks);
    if (!judged) return false;
    // The setting has text but expands to nothing, as "%OUT%" does when OUT is blank. For the
    // first four folders that fails the run; the rest have no message and are skipped.
    if (judged->Path().empty()) {
      if (!blank.empty()) return Fail(Format(blank, value));
      continue;
    }
    plan.Outputs.*folder = std::move(judged);
  }
  return true;
}

// Brings in what the project's settings file contributes: compiler settings, package manager
// variables and version information, each only if asked for or present.
bool TDelphiCompilerAction::LoadSettings(TPlan& plan) {
  const String& settings = FRun.Settings;
  if (UseProjectSettings.Bits() != 0) {
    if (!Attempt(*this, u"Error loading settings from project : ", TDetail::SameLine, [&] {
          const std::unique_ptr<ICZDelphiSettingsLoader> loader = CreateSettingsLoader(DelphiVersion);
          if (!loader) throw Exception(u"No Settings Loader registered for Delphi version " + EnumName(DelphiVersion));
          // Loads straight into the action's own options, so the values taken over remain there
          // after the run.
          loader->LoadSettings(settings, UseProjectSettings, *Options, GetPlatformName(), FRun.Config);
          return true;
        }))
      return false;
    // Directories taken from the project are of use only if the search path, library path and
    // conditionals are applied as well, so these three switches are turned on with them.
    if (UseProjectSettings.Contains(TCZUseProjectSetting::usDirectories))
      Options->AlwaysUseDOFSearchPath = Options->AlwaysUseDelphiLibraryPath = Options->AlwaysUseConditionalsFromDOF =
          true;
  }
  LoadZarnSettings(settings);
  plan.VersionInfoFromProject = UseProjectSettings.Contains(TCZUseProjectSetting::usVersionInfo);
  // Two switches lead to the version information: one takes only the numbers, the other
  // everything. With neither, the values of the action stand.
  if (!UseVersionFromDOF && !plan.VersionInfoFromProject) return true;
  const std::unique_ptr<ICZDelphiVersionInfoFiler> filer = VersionInfoFiler();
  if (!filer) return Fail(u"No Version Info Filer registered for Delphi version " + EnumName(DelphiVersion));
  // Catches only the failures that the filer reports about version information; other exceptions
  // go on to the caller.
  if (!Attempt<EVersionInfoFailure>(*this, u"", TDetail::SameLine, [&] {
        filer->LoadVersionInfo(settings, VersionInfo,
                               plan.VersionInfoFromProject ? TVersionFields::All : TVersionFields::NumbersOnly);
        return true;
      }))
    return false;
  // Set after loading, so these override what the user chose for the action.
  VersionInfo.AutoUpdateProductVersionString = false;
  VersionInfo.AutoUpdateFileVersionString = VersionInfo.LinkFileAndProductVersion = true;
  VersionInfo.IncludeCompileDate = false;
  // Turning the option off does not remove a date that is already among the keys, so the key is
  // taken out as well.
  VersionInfo.RemoveVersionInfoKey(u"CompileDate");
  return true;
}

bool TDelphiCompilerAction::SelectCompiler(TPlan& plan) {
  String& exe = plan.Exe;
  exe = GetCompilerExe();
  String missing =
      u"Delphi compiler not found. Please make sure you have specified the correct Delphi compiler version";
  // The plain Delphi compiler is remembered before `exe` is exchanged, because EurekaLog's
  // compiler has to be told which one to call for Win64.
  plan.Selected = exe;
  // With both switches set, EurekaLog's compiler is the one that runs.
  if (UseEurekaLogCompiler) {
    // The replacement is expected beside the Delphi compiler. An empty path stays empty, so a
    // version that is not installed is not mistaken for a bare "ecc32.exe".
    exe = exe.empty() ? String() : Os::ExtractFilePath(exe) + u"ecc32.exe";
    missing =
        u"EurekaLog command-line compiler not found. Please make sure you have specified the correct Delphi compiler "
        u"version and that EurekaLog is correctly installed for that version.";
  } else if (UseFastDCCCompiler) {
    if (Platform != TPlatform::Win32 && Platform != TPlatform::Win64)
      return Fail(u"FastDCC only supported on Win32 & Win64 Platforms");
    exe = exe.empty() ? String()
                      : Os::ExtractFilePath(exe) + (Platform == TPlatform::Win32 ? u"fastdcc32.exe" : u"fastdcc64.exe");
    missing =
        u"FastDCC command-line compiler not found. Please make sure you have specified the correct Delphi compiler "
        u"version and that FastDCC is correctly installed for that version.";
  }
  if (UseFastDCCCompiler) {
    const std::optional<String> expanded = TryExpandExpression(u"FastDCCOptions", FastDCCOptions, TIfBlank::Allow);
    if (!expanded) return false;
    plan.FastOptions = *expanded;
  }
  SendMessage(u"Compiler selected is : " + exe);
  // A path on a network share, which starts with two backslashes, is accepted without looking for
  // the file.
  if (exe.starts_with(u"\\\\") || Os::FileExists(exe)) return true;
  // EurekaLog's compiler may also lie in its own folders, or be one that the environment's PATH finds.
  std::optional<String> found;
  // Only EurekaLog has other places to look. For the others `found` stays without a value and the
  // message chosen above ends the run.
  if (UseEurekaLogCompiler) {
    const String eureka = ELCompiler(GetHighestInstalledEurekalogVersion(), VersionRow(DelphiVersion).EurekaLog,
                                     TIDEPersonality::ipDelphi);
    found = !eureka.empty() && Os::FileExists(eureka) ? eureka : Os::TPathUtils::SearchPath({}, u"ecc32.exe");
  }
  if (!found) return Fail(missing);
  exe = *found;
  return true;
}

bool TDelphiCompilerAction::BuildResources(TPlan& plan) {
  const String& project = plan.Project;
  const Os::THandedFolder& folder = *plan.Folder;
  // Starts with the action's setting. The script of OnAfterCompileResource may change it for this
  // run, and `Compile` passes it to `SaveVersionInfo` in the end.
  plan.WriteBack = UpdateDofFile;
  // A single unit has no project resource, so a ".pas" skips this step.
  if (RegenerateResource && LowerCase(Os::ExtractFileExt(project)) != u".pas") {
    // For "App.dpr" this is "App.rc" in the working folder, which need not be the project's own.
    const String script = folder.Path().Path() + u"/" + Os::ChangeFileExt(Os::ExtractFileName(project), u".rc");
    if (!Attempt(*this, u"Unable to Execute Program  : " + plan.Exe, TDetail::Arrow, [&] {
          SendProgress(u"Generating Resource File...", 10);
          if (!GenerateResource(project, script)) return false;
          SendProgress(u"Running Resource Compiler...", 15);
          Variant skip(false);
          RunEvent(u"OnBeforeCompileResource", {{u"SkipResource", Variant::ReferenceTo(skip)}});
          // A skipped step counts as done, but OnAfterCompileResource does not run and `WriteBack`
          // keeps its value.
          if (skip.AsBoolean()) {
            SendMessage(u"Skipped Running Resource compiler due to OnBeforeCompileResource script");
            return true;
          }
          if (!CompileResource(folder, script, {})) return false;
          Variant update(plan.WriteBack);
          RunEvent(u"OnAfterCompileResource", {{u"UpdateDOF", Variant::ReferenceTo(update)}});
          plan.WriteBack = update.AsBoolean();
          return true;
        }))
      return false;
  }
  const String& settings = FRun.Settings;
  const bool codeGear = DelphiVersion >= Delphi2009 && !IsBCB(DelphiVersion);
  // Resources and type libraries listed in the project are known only from Delphi 2009 on. The
  // resources come first, and their failure keeps the type library from being generated.
  if (codeGear && CompileProjectResources && !settings.empty() && !DoCompileProjectResources(folder, settings))
    return false;
  // A step that does not apply counts as a success.
  return !codeGear || !CompileRIDL || settings.empty() || DoTypeLibGen(folder, settings);
}

// Puts a generated option file in the place of the user's, compiles, and undoes it on each way out
// through the guard below.
bool TDelphiCompilerAction::CompileWithOptionFile(const TPlan& plan) {
  const String& project = plan.Project;
  // From here on, whatever happens, the files are put back as they were.
  String cfgFile =
      Os::ExtractFilePath(project).empty() ? plan.Folder->Path().Path() + u"/" + Os::ExtractFileName(project) : project;
  // Delphi 3 and C++Builder 3 read a fixed "dcc32.cfg" from the folder; the others read the file
  // named after the project, "App.cfg" for "App.dpr".
  cfgFile = DelphiVersion == Delphi3 || DelphiVersion == BCB3 ? Os::ExtractFilePath(cfgFile) + u"dcc32.cfg"
                                                              : Os::ChangeFileExt(cfgFile, u".cfg");
  const String backup = Os::ChangeFileExt(cfgFile, u".cfb");
  const String used = Os::ChangeFileExt(cfgFile, u".used");
  // The project's lead was judged where it was expanded; these lie beside it, or in the folder that it starts in.
  const auto judged = [](StringView path) { return Core::NamedDestination(path, Os::TGuardedOperation::Write); };
  // These record how far the exchange got, so that the guard undoes only what was really done.
  bool movedAside = false, wroteCfg = false;
  // The order matters: the generated file has to be gone before the user's gets its name back,
  // because the rename does not overwrite.
  const Finally cleanUp([&] {
    try {
      if (wroteCfg && Os::FileExists(cfgFile)) {
        // A copy left by the previous run has to make room, since `CopyFile` is told not to
        // overwrite either.
        if (Os::FileExists(used)) Os::DeleteFile(judged(used));
        if (KeepCFG) Os::CopyFile(cfgFile, judged(used), Os::TOverwrite::Never);
        Os::DeleteFile(judged(cfgFile));
      }
      if (movedAside) Os::RenamePath(judged(backup), judged(cfgFile), Os::TOverwrite::Never);
      // The updated source stays as ".modified", and the user's comes back.
      if (FRun.PackageBackedUp) {
        // The same exchange for a package source: the changed file is moved away first, which
        // frees the name for the backup.
        const String modified = project + u".modified";
        if (Os::FileExists(modified)) Os::DeleteFile(judged(modified));
        Os::RenamePath(judged(project), judged(modified), Os::TOverwrite::Never);
        Os::RenamePath(judged(project + u".bak"), judged(project), Os::TOverwrite::Never);
      }
    } catch (const std::exception& error) {
      // Reported and not passed on, since the guard also runs while another exception is on its
      // way and a second one would end the process.
      SendMessage(u"Error restoring files : " + ExceptionMessage(error), Error);
    }
  });
  if (!Attempt(*this, u"Error creating cfg file : " + cfgFile, TDetail::Arrow, [&] {
        if (Os::FileExists(cfgFile)) {
          // The rename keeps the mode, so the user's file comes back as it was.
          Os::RenamePath(judged(cfgFile), judged(backup), Os::TOverwrite::Never);
          // Set only after the rename succeeded. If it fails, the user's file is still in place
          // and the guard must leave it alone.
          movedAside = true;
        }
        // Set before the file is written, so that a half-written one is removed too.
        wroteCfg = true;
        return OutputCFG(project, cfgFile, plan.Outputs);
      }))
    return false;
  // Only a package source is updated, and only while the guard is active, which brings the
  // original back.
  if (LowerCase(Os::ExtractFileExt(project)) == u".dpk" && UpdatePackageSource && !DoUpdatePackageSource(project))
    return false;
  return Compile(plan);
}

// Builds the command line from left to right around the project. With BuildAll and no verbose
// output, "App.dpr" in /src gives " /B /src/App.dpr /Q", and NoConfig on XE2 or later puts "
// --no-config" in front.
String TDelphiCompilerAction::CompilerParameters(const TPlan& plan) const {
  String params = DoubleQuoteString(plan.Project, TQuoteWhen::OnlyIfSpace);
  // /B compiles all units again, while /M takes only those that changed.
  params = (BuildAll ? u" /B " : u" /M ") + params;
  if (Options->NoConfig && DelphiVersion >= DelphiXE2 && !IsBCB(DelphiVersion)) params = u" --no-config" + params;
  if (!plan.Extra.empty()) params += u" " + plan.Extra;
  if (!VerboseOutput) params += u" /Q";
  // EurekaLog's program needs the path of the real compiler for Win64, which `SelectCompiler` kept
  // in `Selected`.
  if (UseEurekaLogCompiler && Platform == TPlatform::Win64) params += u" --el_compiler=\"" + plan.Selected + u"\"";
  if (UseEurekaLogCompiler && EurekalogVerboseLogging) params += u" --el_verbose";
  if (UseFastDCCCompiler) params += u" " + plan.FastOptions;
  return params;
}

// Runs the compiler and the two events around it. The exit code passes through the fail rules, the
// Delphi 5 repeat and the script of OnAfterCompile, and only a final 0 is a success.
bool TDelphiCompilerAction::Compile(const TPlan& plan) {
  const String params = CompilerParameters(plan);
  const bool compiled = Attempt(*this, u"Unable to Execute Program  : " + plan.Exe, TDetail::Arrow, [&] {
    Variant skip(false);
    RunEvent(u"OnBeforeCompile", {{u"SkipCompile", Variant::ReferenceTo(skip)}});
    // A skip counts as a success with a status of its own. The version information is not saved
    // then, so the build number does not move.
    if (skip.AsBoolean()) {
      SendMessage(u"Compile Skipped due to OnBeforeCompile script");
      SetActionStatus(bsSkipped);
      return true;
    }
    SendProgress(u"Running Delphi Compiler...", 20);
    SendMessage(u"Running Delphi compiler....");
    SendMessage(u"Using Command Line : " + params);
    // Judged first, so the metrics below go out for a failed compile as well.
    int code = ApplyFailRules(RunCompiler(plan.Exe, params, *plan.Folder, true));
    SendCompilerMetrics();
    // Only a compile that passed is repeated, and the second exit code replaces the first without
    // going through the fail rules.
    if (DelphiVersion == Delphi5 && WorkAroundD5Bug && code == 0) code = CompileAgainForDelphi5(plan);
    // The script may turn the result either way: setting 0 lets a failed compile pass, and another
    // number fails a good one.
    Variant result(code);
    RunEvent(u"OnAfterCompile", {{u"CompilerResult", Variant::ReferenceTo(result)}});
    if (result.AsInteger() != 0) return false;
    // Comes after the result is known, so only a successful compile raises the build number.
    if (!SaveVersionInfo(FRun.Settings, plan.WriteBack)) return false;
    SendProgress(u"Project compiled OK!", 100);
    return true;
  });
  return compiled;
}

// Turns an exit code of 0 into a failure if one of the three rules is broken; a failure of the
// compiler itself keeps its code.
int TDelphiCompilerAction::ApplyFailRules(int code) {
  const auto judge = [&](bool failed, StringView text, int result) {
    // The first broken rule decides, because `code` is no longer 0 for the next. With 2 warnings,
    // 3 hints and both switches set, the answer is 998 and only the warnings are reported.
    if (code != 0 || !failed) return;
    SendMessage(u"-----------------------", Error);
    SendMessage(text, Error);
    code = result;
  };
  judge(!AllowImplicitImport && FRun.ImplicitImports > 0,
        u"Units implicitly imported into package and AllowImplicitImport not checked", ImplicitImportsFound);
  judge(WarningsAsError && FRun.Warnings > 0, u"WarningsAsError set and Warnings found.", WarningsFound);
  judge(HintsAsError && FRun.Hints > 0, u"HintsAsError set and Hints found.", HintsFound);
  return code;
}

// Sent before a Delphi 5 repeat, so the numbers are those of the first compile.
void TDelphiCompilerAction::SendCompilerMetrics() {
  SendMetricInt(MetricsCategory, u"Warnings", FRun.Warnings, TMetricKind::Series);
  SendMetricInt(MetricsCategory, u"Hints", FRun.Hints, TMetricKind::Series);
  SendMetricInt(MetricsCategory, u"Errors", FRun.Errors, TMetricKind::Series);
  SendMetricInt(MetricsCategory, u"Lines", FRun.Lines, TMetricKind::Series);
}

// The second pass always uses /M, even with BuildAll, and leaves out the extra options. Its output
// still goes through the callbacks and adds to the counts of the run.
int TDelphiCompilerAction::CompileAgainForDelphi5(const TPlan& plan) {
  const String again =
      u" /M " + DoubleQuoteString(plan.Project, TQuoteWhen::OnlyIfSpace) + (VerboseOutput ? u"" : u" /Q");
  for (const StringView line : {u"******************************************************",
                                u"Working around D5 Compiler Bug", u"=============================="})
    SendMessage(line);
  SendMessage(u"Using Command Line : " + again);
  const int code = RunCompiler(plan.Exe, again, *plan.Folder, false);
  SendMessage(u"******************************************************");
  return code;
}

// May answer null for a version without a filer, which both callers check. The callback refers to
// the action, so the filer is kept only for the step that needs it.
std::unique_ptr<ICZDelphiVersionInfoFiler> TDelphiCompilerAction::VersionInfoFiler() {
  return CreateVersionInfoFiler(DelphiVersion, GetPlatformName(), FRun.Config,
                                [this](StringView text) { return ExpandExpression(text); });
}

bool TDelphiCompilerAction::SaveVersionInfo(const String& settings, bool writeBack) {
  if (!VersionInfo.IncludeVersionInfo) return true;
  // The number rises in the action even if no file is written: after a good compile with build 41,
  // the next one uses 42.
  if (VersionInfo.AutoIncBuild) ++VersionInfo.BuildVersion;
  // A missing settings file is no error here. The file is written when write-back is on, or when
  // the number was read from it and counts up, so that the next run does not start from the old
  // one.
  if (!Os::FileExists(settings) || !(writeBack || (UseVersionFromDOF && VersionInfo.AutoIncBuild))) return true;
  const std::unique_ptr<ICZDelphiVersionInfoFiler> filer = VersionInfoFiler();
  if (!filer) return Fail(u"No Version Info Filer registered for Delphi version " + EnumName(DelphiVersion));
  // What the ".dof" raises of its own fails the compile around the save.
  return Attempt<EVersionInfoFailure>(*this, u"", TDetail::SameLine, [&] {
    // All keys are written only when both write-back and the updating of keys are on; otherwise
    // just the numbers change.
    filer->SaveVersionInfo(settings, VersionInfo,
                           writeBack && FUpdateVersionInfoKeys ? TVersionFields::All : TVersionFields::NumbersOnly);
    return true;
  });
}

const TClassInfo& DelphiCompilerAction() { return TDelphiCompilerAction::Class(); }

void RegisterCompilerSupport() {
  ICoreScriptingService& scripting = CoreScriptingService();
  // The values are positions in the enumerations, not quantities: fa8 is 3, the fourth alignment,
  // and not 8. They have to keep step with the enumerations that the properties use.
  for (const auto& [name, value] : {std::pair{u"mfNone", 0},
                                    {u"mfSegments", 1},
                                    {u"mfPublics", 2},
                                    {u"mfDetailed", 3},
                                    {u"fa1", 0},
                                    {u"fa2", 1},
                                    {u"fa4", 2},
                                    {u"fa8", 3},
                                    {u"loGenerateDCU", 0},
                                    {u"loGenerateCOBJ", 1},
                                    {u"loGenerateCPlusObj", 2}})
    scripting.RegisterConstant(name, Variant(value));
  // These names have to match the methods that `DescribeScripting` declares.
  for (const StringView method :
       {u"SetVersionInfoKey", u"GetVersionInfoKey", u"ReloadPackageList", u"SetDelphiVariable"})
    scripting.RegisterMethod(TDelphiCompilerAction::Class(), method);
}

}  // namespace Norvik::DelphiPackage
