#pragma once

#include "Core/Actions/MultiExecAction.h"
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"
#include "PlugIns/DelphiPackage/Projects/VersionInfoFiler.h"
#include "PlugIns/DelphiPackage/StepFailure.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {

/// Compiles a Delphi or C++Builder project with the command-line compiler of an installed IDE version: writes the
/// option file beside the project, runs the compiler, counts its messages and puts back every file that it changed.
class TDelphiCompilerAction final : public TCZMultiExecAction, public IStdIOCallback {
  CZ_CLASS(TDelphiCompilerAction, TCZMultiExecAction)
 public:
  using enum TCompilerVersion;

  TDelphiCompilerAction();

  String ProjectFile;
  String SettingsFile;
  TCompilerVersion DelphiVersion{Delphi10_3};
  TPlatform Platform{TPlatform::Win32};
  String ConfigName{u"Release"};
  TCZUseProjectSettings UseProjectSettings;
  bool BuildAll{true};
  String ExtraCommandline;
  String StartingDir;
  bool VerboseOutput{false};
  bool WarningsAsError{false};
  bool HintsAsError{false};
  bool AllowImplicitImport{true};
  bool UseEurekaLogCompiler{false};
  bool EurekalogVerboseLogging{false};
  bool UseFastDCCCompiler{false};
  String FastDCCOptions;
  bool Use64bitCompiler{false};
  bool WorkAroundD5Bug{false};
  bool KeepCFG{false};
  bool UseVersionFromDOF{false};
  bool UpdateDofFile{false};
  bool UpdatePackageSource{false};
  bool CompileProjectResources{false};
  bool CompileRIDL{true};
  bool RIDLOutputSameFolder{true};
  String GenTLBOptions;

  // The resource script.
  String IconFile;
  bool RegenerateResource{true};
  bool IncludeManifest{false};
  String ManifestFile;
  TCZDelphiResourceCompiler ResourceCompilerType{TCZDelphiResourceCompiler::rcBorland};
  String ResourceCompilerPath;
  String ResourceCompilerOptions;
  bool UsePropertySet{false};
  String VersionInfoPropertySetName;
  bool DebugVersionNumbers{false};
  TFrameWorkType FrameWorkType{TFrameWorkType::VCL};
  TPlatformSDKType PlatformSDKType{TPlatformSDKType::ProjectSDK};
  String PlatformSDKFile, PlatformSDKSysRoot, PlatformSDKLibPath, PlatformSDKFrameworkPath;
  /// Numbers, flags, keys, locale and code page of the version information, and whether the program gets it.
  TVersionInfoContainer VersionInfo;

  TCompilerVersion GetDelphiVersion() const { return DelphiVersion; }
  /// Also gives the action's variables those of the version's IDE.
  void SetDelphiVersion(TCompilerVersion version) {
    DelphiVersion = version;
    UpdateVariableNameSpace();
  }
  void SetResourceCompilerType(TCZDelphiResourceCompiler type) {
    if (type == TCZDelphiResourceCompiler::rcMicrosoft && type != ResourceCompilerType &&
        ResourceCompilerOptions.empty())
      ResourceCompilerOptions = u"%1%";
    ResourceCompilerType = type;
  }
  bool GetUpdateVersionInfoKeys() const { return FUpdateVersionInfoKeys; }
  void SetUpdateVersionInfoKeys(bool update) { FUpdateVersionInfoKeys = update && UpdateDofFile; }
  void SetUpdateDofFile(bool update) {
    UpdateDofFile = update;
    if (!update) FUpdateVersionInfoKeys = false;
  }
  void SetAutoIncBuild(bool increase);
  /// 0 restores the default of the options.
  void SetCodePage(int codePage);
  /// Takes the package list from the project's settings.
  void ReloadPackageList();
  String GetVersionInfoKey(StringView name) const { return VersionInfo.GetVersionInfoKey(name); }
  void SetVersionInfoKey(StringView name, StringView value) { VersionInfo.SetVersionInfoKey(name, value); }
  Ref<TDelphiCompilerOptions> Options{New<TDelphiCompilerOptions>()};

  int GetCompilerVersion() const {
    const int ordinal = static_cast<int>(DelphiVersion);
    return DelphiVersion == Delphi13 ? ordinal + 7 : ordinal;
  }
  void SetCompilerVersion(int value) {
    const int mapped = value > 30 ? std::min(30, value - 7) : value;
    if (mapped < 0) throw EArgumentOutOfRangeException(u"Invalid compiler version : " + IntToStr(value));
    DelphiVersion = static_cast<TCompilerVersion>(mapped);
  }

  /// "Win32" for XE and older versions that know no other.
  String GetPlatformName() const {
    if (DelphiVersion >= DelphiXE2) return String(PlatformToString(Platform));
    return DelphiVersion == DelphiXE ? u"Win32" : u"";
  }
  void SetDelphiVariable(int version, StringView name, StringView value) {
    TDelphiVariables::RegisterOrSetVariable(static_cast<TCompilerVersion>(version), name, value);
  }

  void GetChildren(const TSerializeChildProc& visit) override {
    Inherited::GetChildren(visit);
    visit(*Options);
  }
  void AddChildObject(const Ref<ISerializable>& child) override {
    if (const auto options = child.As<TDelphiCompilerOptions>()) {
      Options = options;
    } else {
      Inherited::AddChildObject(child);
    }
  }
  String GetFormattedDescription() const override {
    const String platform = DelphiVersion >= DelphiXE2 ? u" " + PlatformToString(Platform) : String(u" Win32");
    return GetActionName() + platform + Format(u" [ %s ]", ProjectFile);
  }

  void OnStdOutData(IProcess& process, StringView data) override;
  void OnStdErrData(IProcess& process, StringView data) override;

 protected:
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;
  String GetObjectLockID() const override;
  std::optional<String> ActionExpandExpression(StringView text) const override;
  void Loaded() override {
    Inherited::Loaded();
    UpdateVariableNameSpace();
  }

 public:
  /// The action's own variables, whose parent is that of the action's place in the tree.
  Ref<TVariableNamespace> GetVariableNameSpace() const override;

 private:
  /// What one run found out; reset as it starts.
  struct TRun {
    int Warnings{0}, Hints{0}, Errors{0}, Lines{0}, ImplicitImports{0};
    TVariableOverlay Overlay;
    bool PackageBackedUp{false};
    /// The settings file and the expanded configuration.
    String Settings, Config;
  };

  /// The IDE variables of the version, with this run's own values, and CONFIG and PLATFORM: only the action's own
  /// variables change, so that a project's variable of the same name keeps its value.
  void UpdateVariableNameSpace();
  String GetCompilerExe() const;

  /// What the steps of one compile hand on, each filling its part.
  struct TPlan {
    /// The project file, absolute.
    String Project;
    String Extra;
    /// The working folder, where the resource compiler and the type-library generator write, as the guard judged it.
    std::optional<Os::THandedFolder> Folder;
    /// The folders that the compiler writes into, judged once the project's settings are in.
    TOutputFolders Outputs;
    /// The compiler that runs, and the one of the version that it stands in for.
    String Exe, Selected;
    String FastOptions;
    bool VersionInfoFromProject{false};
    /// Whether the numbers of a successful build go back into the settings file.
    bool WriteBack{false};
  };

  // The steps of a compile, in their order. Each logs why it fails and answers false, which ends the compile.
  bool RunCompile();
  /// The project and settings files, and the configuration.
  bool ResolveProject(TPlan& plan);
  /// The extra switches and the compiler's folder.
  bool ResolveFolders(TPlan& plan);
  /// The project's settings, its package manager's values and its version information, where the action takes them.
  bool LoadSettings(TPlan& plan);
  /// The folders that the compiler writes into, judged as destinations; one that expands to nothing fails.
  bool JudgeOutputFolders(TPlan& plan);
  /// The compiler of the version, or the EurekaLog or FastDCC one in its folder.
  bool SelectCompiler(TPlan& plan);
  /// The resource script and its compile, the project's resources and the type library.
  bool BuildResources(TPlan& plan);
  /// Writes the option file and updates the package source, compiles, and puts back every file it changed.
  bool CompileWithOptionFile(const TPlan& plan);
  String CompilerParameters(const TPlan& plan) const;
  /// Runs the compiler and the events around it, and stamps the version information of a good build.
  bool Compile(const TPlan& plan);
  /// The compiler's exit code, or the code of the first of the action's rules that its output breaks.
  int ApplyFailRules(int code);
  void SendCompilerMetrics();
  /// Delphi 5 compiles a project again, without building, to work around its bug.
  int CompileAgainForDelphi5(const TPlan& plan);
  bool OutputCFG(const String& project, const String& cfgFile, const TOutputFolders& outputs);
  int RunCompiler(const String& exe, const String& params, const Os::THandedFolder& folder, bool reduce);
  bool IsDefinedEmpty(StringView name) const;

  /// Whether the event ran. A script that fails raises, which fails the step that fired it.
  bool RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments);
  /// The package manager's values of the project, for this run.
  void LoadZarnSettings(const String& settings);

  /// The filer of the settings file's version information for this run; null for C++Builder.
  std::unique_ptr<ICZDelphiVersionInfoFiler> VersionInfoFiler();
  /// Stamps the numbers of a successful build into the settings file, where the action asks for it.
  bool SaveVersionInfo(const String& settings, bool writeBack);

  /// The groups of the project's settings, read into a fresh options object; raises what the loader reports.
  Ref<TDelphiCompilerOptions> LoadProjectOptions(const String& settings, TCZUseProjectSettings groups,
                                                 StringView config) const;

  /// The SDK switches for macOS and Linux from XE5 on; none for other platforms.
  std::vector<String> GeneratePlatformSDKOptions() const;

  // Resources.cpp
  bool DoCompileProjectResources(const Os::THandedFolder& folder, const String& settings);
  bool LoadVersionInfoFromPropertySet();
  bool DoSetVersionNumbersEvent();
  bool GenerateResource(const String& project, const String& script);
  /// The compiler runs in `folder`, where it writes the script's resource or `output`, by its name.
  bool CompileResource(const Os::THandedFolder& folder, const String& script, const String& output);
  /// The script's tool and its parameters, by ResourceCompilerType.
  std::pair<String, String> ResourceCommand(const String& script, const String& output) const;
  /// The time left of the run's limit, for every tool of the run.
  int RunTool(const String& exe, const String& params, const String& folder);

  // TypeLibrary.cpp
  /// The generator writes the type library into `folder`, or beside the RIDL file that the project names.
  bool DoTypeLibGen(const Os::THandedFolder& folder, const String& settings);

  // PackageSource.cpp
  bool DoUpdatePackageSource(const String& packageFile);
  /// The directive line that the settings make of one that a package holds, or nothing to keep it.
  std::optional<String> PackageDirective(StringView name) const;

  TRun FRun;
  bool FUpdateVersionInfoKeys{false};
  const Ref<TVariableNamespace> FVariables{New<TVariableNamespace>(u"Local", TVariableScope::vtLocal)};
};

}  // namespace Norvik::DelphiPackage
