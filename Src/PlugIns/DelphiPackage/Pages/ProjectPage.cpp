#include "Core/Actions/Destination.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"
#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Ui;
using enum TCompilerVersion;
using enum TCZUseProjectSetting;
using TProjectSetting = TCZUseProjectSetting;

constexpr StringView ProjectFilter =
    u"Delphi Project Files (*.dpr)|*.dpr|Delphi Package Files (*.dpk)|*.dpk|Delphi Unit Files (*.pas)|*.pas|Delphi "
    u"Packages and Projects (*.dpk, *.dpr)|*.dpk;*.dpr|All Delphi Files|*.dpk;*.dpr;*.pas";
constexpr StringView IconFilter = u"Icon Files (*.ico)|*.ico";
constexpr StringView OptionsKey = u"Software\\Norvik\\Corzelle\\8.0\\Options\\BorlandDelphi";
constexpr StringView FilterValue = u"ProjectFilter";
constexpr TCZUseProjectSettings AllProjectSettings{usPackages, usCompiler, usLinker, usDirectories, usVersionInfo};

/// The versions that the page offers: no C++Builder.
std::vector<TItem> VersionItems() {
  std::vector<TItem> items;
  for (const TVersionRow& row : VersionRows()) {
    if (!IsBCB(row.Version)) items.emplace_back(String(row.ProductName), row.Version);
  }
  return items;
}

std::vector<TItem> PlatformItems(TCompilerVersion version) {
  std::vector<TItem> items;
  for (const TPlatform platform : VersionRow(version).Platforms)
    items.emplace_back(String(PlatformToString(platform)), platform);
  return items;
}

/// ".dof" before Delphi 2005, ".bdsproj" for 2005 and 2006, ".dproj" after.
StringView SettingsExtension(TCompilerVersion version) {
  if (version < Delphi2005) return u".dof";
  return version <= Delphi2006 ? StringView(u".bdsproj") : StringView(u".dproj");
}

/// The configurations that a settings file names.
std::vector<String> ConfigNames(TCompilerVersion version, StringView settingsFile) {
  if (version < Delphi2007 || settingsFile.empty()) return {};
  Xml::TDocument document;
  try {
    document = Xml::TDocument::LoadFile(settingsFile, Os::ReadBounds::XmlDocument);
  } catch (const Xml::EXmlError& error) {
    throw Exception(u"Error loading project settings file : " + ExceptionMessage(error));
  }
  document.SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
  std::vector<String> names;
  if (version == Delphi2007) {
    for (const Xml::TNode& group : document.SelectNodes(u"/def:Project/def:PropertyGroup[@Condition]")) {
      const String condition = group.Attribute(u"Condition");
      const size_t bar = condition.rfind(u'|');
      if (bar == String::npos) continue;
      const size_t quote = condition.rfind(u'\'', bar);
      if (quote != String::npos) names.push_back(condition.substr(quote + 1, bar - quote - 1));
    }
  } else {
    for (const Xml::TNode& item : document.SelectNodes(u"/def:Project/def:ItemGroup/def:BuildConfiguration")) {
      if (String name = item.Attribute(u"Include"); name != u"Base") names.push_back(std::move(name));
    }
  }
  return names;
}

bool IsFile(StringView path, StringView extension) { return SameText(Os::ExtractFileExt(path), extension); }

/// What the page keeps besides its controls.
struct TDelphiProjectPage {
  TPageBuilder* Page{nullptr};
  TDelphiCompilerAction* Action{nullptr};
  TCompilerVersion Version{Delphi10_3};
  TPlatform Platform{TPlatform::Win32};
  /// While the action is read, nothing is broadcast, asked or written to disk.
  bool Loading{true};
  TCZUseProjectSettings Settings;
  /// The settings file beside the project, once found.
  String SettingsFile;
  String ResourceFile;

  TEdit* ProjectFile{nullptr};
  TChoice *Versions{nullptr}, *Platforms{nullptr}, *Configs{nullptr};
  TCheck *UpdatePackageSource{nullptr}, *D5WorkAround{nullptr}, *EurekaLog{nullptr}, *FastDCC{nullptr};
  TCheck *Use64Bit{nullptr}, *RegenerateResource{nullptr}, *UsePackages{nullptr};
  TEdit *StartDir{nullptr}, *IconFile{nullptr}, *Packages{nullptr};
  TImage* Preview{nullptr};
  TCheck* UseProjectSettings{nullptr};
  std::vector<std::pair<TProjectSetting, TCheck*>> SettingBoxes;
  TCheck* UpdateDof{nullptr};
  TButton* FromProjectFile{nullptr};
  TTimer *ProjectTimer{nullptr}, *SourceTimer{nullptr};

  String Expand(StringView text) const {
    try {
      return Action->ExpandExpressionDefaults(text);
    } catch (const std::exception&) {
      return String(text);
    }
  }
  String ExpandedConfig() const { return Expand(Configs->GetText()); }
  String ExpandedProject() const { return Expand(ProjectFile->GetText()); }

  /// Shows an error of the user's doing; while reading, the page stays quiet.
  void Report(StringView text) const {
    if (!Loading) ShowError(text);
  }

  void ShowIcon(const String& file, StringView warning) {
    Preview->Picture.clear();
    Preview->Visible = false;
    if (file.empty() || !Os::FileExists(file)) return;
    try {
      TBytes bytes = Os::ReadFileBytes(file, Os::ReadBounds::Image);
      if (!IsIconFile(bytes)) throw EResourceError(u"no icon");
      Preview->Picture = std::move(bytes);
      Preview->Visible = true;
    } catch (const std::exception& error) {
      if (!warning.empty()) Report(warning + ExceptionMessage(error));
    }
  }

  void FindSettingsFile() {
    try {
      const String candidate = Os::ChangeFileExt(ExpandedProject(), SettingsExtension(Version));
      SettingsFile = !ProjectFile->GetText().empty() && Os::FileExists(candidate) ? candidate : String();
    } catch (const std::exception& error) {
      Report(u"Error detecting settings file : " + ExceptionMessage(error));
    }
    FromProjectFile->Enabled = !SettingsFile.empty();
  }

  /// Offers the configurations of the settings file. While reading, the text stays as the action has it.
  void ReloadConfigs(StringView failure, StringView requested = {}) {
    std::vector<String> names;
    try {
      names = ConfigNames(Version, SettingsFile);
    } catch (const std::exception& error) {
      return Report(failure + ExceptionMessage(error));
    }
    const String text = Configs->GetText();
    if (names.empty()) names = {u"Debug", u"Release"};
    std::vector<TItem> items(names.begin(), names.end());
    Configs->SetItems(std::move(items));
    const auto offers = [&](StringView name) {
      return std::ranges::any_of(names, [&](const String& item) { return SameText(item, name); });
    };
    if (Loading) return Configs->SetText(text);
    if (!requested.empty() && offers(requested)) return Configs->SetText(requested);
    Configs->SetText(offers(text) ? text : offers(u"Release") ? String(u"Release") : text);
  }

  void BroadcastVersion(bool mustReload) {
    const String config = ExpandedConfig();
    ForEachFrame(*Page,
                 [&](TCZDelphiEditFrame& frame) { frame.DelphiVersionChange(Version, Platform, config, mustReload); });
  }

  void BroadcastSettings() {
    ForEachFrame(*Page, [&](TCZDelphiEditFrame& frame) { frame.SettingsSourceChanged(Settings); });
  }

  /// The version list's choice, or the action's version while reading.
  void VersionChanged() {
    Platforms->SetItems(PlatformItems(Version));
    Platforms->SetValue(static_cast<int32_t>(Platform));
    if (Platforms->GetIndex() < 0) Platforms->SetIndex(0);
    if (const auto chosen = Platforms->GetValue()) Platform = static_cast<TPlatform>(chosen->AsInteger());
    if (!Loading) BroadcastVersion(true);
    D5WorkAround->Enabled = Version == Delphi5;
    FastDCC->Enabled = Version >= Delphi2009;
    if (!FastDCC->Enabled && !Loading) FastDCC->SetChecked(false);
    Configs->Enabled = Version >= Delphi2007;
    Use64Bit->Enabled = Version >= Delphi12;
    Platforms->Enabled = Version >= DelphiXE2;
    if (!Platforms->Enabled && Platforms->GetIndex() != 0) {
      Platforms->SetIndex(0);
      Platform = static_cast<TPlatform>(Platforms->GetValue()->AsInteger());
    }
    FindSettingsFile();
    if (Version >= Delphi2005) ReloadConfigs(u"Error loading project configuration list : ");
  }

  void PlatformChanged() {
    const auto chosen = Platforms->GetValue();
    if (Loading || !chosen) return;
    const TPlatform old = std::exchange(Platform, static_cast<TPlatform>(chosen->AsInteger()));
    ForEachFrame(*Page, [&](TCZDelphiEditFrame& frame) { frame.DelphiPlatformChange(Platform, old, true); });
  }

  void SettingsSourceClicked() {
    if (Loading) return;
    Settings = {};
    for (const auto& [setting, box] : SettingBoxes) {
      if (!UseProjectSettings->IsChecked()) box->SetChecked(false);
      if (box->IsChecked()) Settings.Include(setting);
    }
    if (!UseProjectSettings->IsChecked()) UpdateDof->SetChecked(false);
    if (Settings.Contains(usVersionInfo)) RegenerateResource->SetChecked(true);
    if (!Settings.Contains(usVersionInfo)) UpdateDof->SetChecked(false);
    BroadcastSettings();
  }

  /// After the user named another project: its settings file, configurations, resource file and icon.
  void ProjectChanged() {
    ProjectTimer->Stop();
    FindSettingsFile();
    const String project = ExpandedProject();
    if (StartDir->GetText().empty() && !project.empty())
      StartDir->Type(Os::ExcludeTrailingPathDelimiter(Os::ExtractFilePath(project)));
    ReloadConfigs(u"Error loading config names from project : ");
    ResourceFile.clear();
    if (IsFile(project, u".dpr")) {
      const String rsb = Os::ChangeFileExt(project, u".rsb");
      const String res = Os::ChangeFileExt(project, u".res");
      if (!Os::FileExists(rsb) && Os::FileExists(res)) {
        try {
          Os::CopyFile(res, Core::NamedDestination(rsb, Os::TGuardedOperation::Copy), Os::TOverwrite::Never);
        } catch (const std::exception& error) {
          ShowError(u"Unable to copy " + res + u" : " + ExceptionMessage(error));
        }
      }
      if (Os::FileExists(rsb)) ResourceFile = rsb;
    }
    if (IsFile(project, u".dpk")) SetIcon({});
    if (!ResourceFile.empty()) TakeMainIcon(project);
  }

  void SetIcon(const String& file, StringView warning = {}) {
    IconFile->Type(file);
    ShowIcon(Expand(file), warning);
  }

  /// "mainicon.ico" beside the project, or else the one that the resource file holds, saved there.
  void TakeMainIcon(const String& project) {
    const String icon = Os::CombinePath(Os::ExtractFilePath(project), u"mainicon.ico");
    if (Os::FileExists(icon)) return SetIcon(icon, u"Unable to load icon (probably corrupt) : ");
    std::optional<TBytes> bytes;
    try {
      bytes = TResourceFile::Load(ResourceFile).FindIcon(u"MAINICON");
    } catch (const std::exception& error) {
      return ShowError(u"Unable to load MAINICON resource : " + ExceptionMessage(error));
    }
    if (!bytes) return SetIcon({});
    try {
      Os::ReplaceFile(Core::NamedDestination(icon, Os::TGuardedOperation::Write), *bytes);
    } catch (const std::exception& error) {
      return ShowError(u"Unable to save icon file: " + ExceptionMessage(error));
    }
    SetIcon(icon, u"Unable to load icon (probably corrupt) : ");
  }

  void BrowseProject() {
    Os::TRegistry registry(Os::TRootKey::CurrentUser);
    const std::optional<Os::TRegistryValue> stored = registry.Find(OptionsKey, FilterValue);
    const int filter = static_cast<int>(stored && stored->Type == Os::TRegistryType::DWord ? stored->Number : 4);
    const String current = ExpandedProject();
    TFileDialog dialog{.Title = u"Select Project File",
                       .Filter = String(ProjectFilter),
                       .InitialDir = Os::ExtractFilePath(current),
                       .FileName = current,
                       .FilterIndex = std::max(filter, 1) - 1};
    const std::optional<TFileChoice> choice = ChooseFiles(dialog);
    if (!choice) return;
    if (choice->FilterIndex + 1 != filter)
      registry.Write(OptionsKey, FilterValue, Os::TRegistryValue(static_cast<uint32_t>(choice->FilterIndex + 1)));
    String file = choice->Files.front();
    const String extension = Os::ExtractFileExt(file);
    if (IsFile(file, u".dproj") || IsFile(file, u".bdsproj") || IsFile(file, u".dof")) {
      String buildable = Os::ChangeFileExt(file, u".dpr");
      if (!Os::FileExists(buildable)) buildable = Os::ChangeFileExt(file, u".dpk");
      if (Os::FileExists(buildable)) {
        if (Confirm(u"You have selected a project configuration file (" + UpperCase(extension) +
                    u"), which cannot be built. \r\n\r\nDo you want to automatically select " + buildable + u"?"))
          file = buildable;
      } else {
        ShowMessage({.Text = u"You have selected a project configuration file, which cannot be built.\r\n\r\nNo "
                             u"matching package or project file (.dpr or .dpk) was found to automatically substitute.",
                     .Kind = TMessageKind::Warning});
      }
    }
    ProjectFile->Type(file);
    StartDir->Type(Os::ExcludeTrailingPathDelimiter(Os::ExtractFilePath(file)));
    ProjectChanged();
  }

  void BrowsePackage() {
    const std::optional<String> file =
        ChooseFile({.Title = u"Select Package", .Filter = u"Compiled Package (*.dcp)|*.dcp"});
    if (!file) return;
    const String name = Os::ChangeFileExt(Os::ExtractFileName(*file), {});
    const String list = Packages->GetText();
    // Whole items: "vcl" is not in "vclx".
    for (const String& item : SplitAt(list, u';')) {
      if (SameText(Trim(item), name)) return;
    }
    Packages->Type(list.empty() ? name : list + u";" + name);
  }

  void BrowseIcon() {
    const String current = Expand(IconFile->GetText());
    const std::optional<String> file = ChooseFile({.Title = u"Select Icon",
                                                   .Filter = String(IconFilter),
                                                   .InitialDir = Os::ExtractFilePath(current),
                                                   .FileName = current});
    if (file) SetIcon(*file, u"Warning: Unable to load icon (possibly corrupt) : ");
  }

  void LoadProjectSettings() {
    if (!Confirm(u"Note: This will override any settings you have made in Corzelle with the values from the "
                 u"project's Settings File. \r\n\r\nContinue?") ||
        SettingsFile.empty())
      return;
    const String project = ExpandedProject();
    const String config = ExpandedConfig();
    if (Version >= Delphi2007 && Trim(config).empty()) return ShowError(u"Config is blank, unable to load settings!");
    if (!Os::FileExists(project)) return;
    const std::unique_ptr<ICZDelphiSettingsLoader> loader = CreateSettingsLoader(Version);
    if (!loader)
      return ShowError(u"Error loading settings from project : " + VersionRow(Version).ProductName +
                       u" has no settings loader");
    const auto options = New<TDelphiCompilerOptions>();
    const String platform = Version >= DelphiXE2 ? String(PlatformToString(Platform)) : String();
    try {
      loader->LoadSettings(project, AllProjectSettings, *options, platform, config);
    } catch (const std::exception& error) {
      return ShowError(ExceptionMessage(error));
    }
    ForEachFrame(*Page, [&](TCZDelphiEditFrame& frame) { frame.LoadSettingsFromProject(project, *options); });
    ReloadConfigs(u"Error loading config names from project : ");
  }

  void RegenerateManifest() {
    if (!Confirm(u"Note: This will override any manifest file settings you have made in Corzelle with the values "
                 u"from the project's Settings File. \r\nThe old manifest file will be taged with a .bak and a new one "
                 u"created.\r\n\r\nContinue?") ||
        SettingsFile.empty())
      return;
    const String project = ExpandedProject();
    if (!Os::FileExists(project))
      return ShowError(Format(u"The projects file does not exist. Unable to create manifest file. \r\n[%s]", project));
    ForEachFrame(*Page, [&](TCZDelphiEditFrame& frame) { frame.RegenerateManifestFile(project); });
  }

  void Validate(bool& isValid) const {
    String problems;
    if (IsFile(ProjectFile->GetText(), u".bdsproj"))
      problems += u"You need to supply the path to the .dpr file (not the .bdsproj)\r\n";
    if (Version >= Delphi2007) {
      if (Trim(Configs->GetText()).empty()) problems += u"Project Config cannot be blank!\r\n";
      if (ContainsText(Configs->GetText(), u"%CONFIG%"))
        problems +=
            u"Config Name cannot contain %CONFIG% as it would cause recursion, CONFIG is a reserved variable name in "
            u"the Delphi Action\r\n";
    }
    if (problems.empty()) return;
    ShowError(problems);
    isValid = false;
  }

  /// The page's controls, top to bottom, and what they do.
  void Describe() {
    DescribeCompile();
    DescribeSettingsSource();
    FollowTheControls();
    FollowTheAction();
  }
  /// The project, the compiler and how it runs, the icon and the packages.
  void DescribeCompile();
  /// Which settings come from the project file.
  void DescribeSettingsSource();
  /// What a change of a control sets off.
  void FollowTheControls();
  /// What the page reads of the action and of the project's settings, and what it checks before it writes.
  void FollowTheAction();
};

void TDelphiProjectPage::DescribeCompile() {
  ProjectFile = &Page->Text(u"Project file", u"ProjectFile");
  ProjectFile->Hint = u"Project File";
  ProjectFile->AddButton(u"File...", u"Select Project", [this] { BrowseProject(); });
  Versions = &Page->Choice(u"Compiler version", u"DelphiVersion", VersionItems());
  Page->Row([&] {
    Platforms = &Page->Choice(u"Platform :", u"Platform", PlatformItems(Delphi13));
    Configs = &Page->Combo(u"Project config :", u"ConfigName", {u"Debug", u"Release"});
  });
  Page->Row([&] {
    Page->Check(u"Build all", u"BuildAll");
    RegenerateResource = &Page->Check(u"Regenerate resource", u"RegenerateResource");
    UpdatePackageSource = &Page->Check(u"Update package source", u"UpdatePackageSource");
  });
  D5WorkAround = &Page->Check(u"Work around Delphi 5 compiler bug", u"WorkAroundD5Bug");
  Page->Row([&] {
    EurekaLog = &Page->Check(u"Use EurekaLog compiler (ecc32.exe)", u"UseEurekaLogCompiler");
    FastDCC = &Page->Check(u"Use Fixpack/FastDCC compiler", u"UseFastDCCCompiler");
  });
  Use64Bit = &Page->Check(u"Use 64 bit command line compiler", u"Use64bitCompiler");
  StartDir = &Page->Folder(u"Starting dir :", u"StartingDir", u"Select Starting Directory");
  Page->Text(u"Extra command line options :", u"ExtraCommandline");
  Page->Row([&] {
    IconFile = &Page->Text(u"Icon file :", u"IconFile");
    IconFile->AddButton(u"File...", u"Select Icon", [this] { BrowseIcon(); });
    Preview = &Page->Current().Add<TImage>();
    Preview->Name = u"IconPreview";
    Preview->Visible = false;
  });
  UsePackages = &Page->Check(u"Build with runtime packages", u"UsePackages");
  Packages = &Page->Text(u"Packages", u"Packages");
  Packages->AddButton(u"File...", u"Select Package", [this] { BrowsePackage(); });
}

void TDelphiProjectPage::DescribeSettingsSource() {
  Page->Group(u"Project settings", [&] {
    UseProjectSettings = &Page->Check(u"Load settings from project File :", {});
    UseProjectSettings->Name = u"UseProjectSettings";
    Page->Row([&] {
      for (const auto& [setting, caption] : {std::pair{usPackages, u"Packages"},
                                             {usCompiler, u"Compiler"},
                                             {usLinker, u"Linker"},
                                             {usDirectories, u"Directories"},
                                             {usVersionInfo, u"Version Info"}})
        SettingBoxes.emplace_back(setting, &Page->Member(caption, u"UseProjectSettings", setting));
    });
    UpdateDof = &Page->Check(u"Update project settings file with VersionInfo", {});
    UpdateDof->Name = u"UpdateDofFile";
    FromProjectFile = &Page->Button(u"From Project File ...", [] {});
    FromProjectFile->AddItem(u"Load Project Settings", [this] { LoadProjectSettings(); });
    FromProjectFile->AddItem(u"Regenerate Manifest File", [this] { RegenerateManifest(); });
  });

  // The box is the property only while the version information comes from the project.
  Page->Bind({u"UpdateDofFile",
              [this](const Variant& stored) { UpdateDof->SetChecked(stored.AsBoolean()); },
              [this](const Variant&) -> std::optional<Variant> {
                if (!SettingBoxes.back().second->IsChecked()) return std::nullopt;
                return UpdateDof->IsChecked();
              },
              {}});
}

void TDelphiProjectPage::FollowTheControls() {
  ProjectTimer = &Page->Controls().AddTimer([this] { ProjectChanged(); });
  SourceTimer = &Page->Controls().AddTimer([this] { BroadcastSettings(); });
  ProjectFile->OnChange += [this] {
    if (!Loading) ProjectTimer->Start(Os::TMilliSeconds(500));
  };
  Versions->OnChange += [this] {
    const auto chosen = Versions->GetValue();
    if (Loading || !chosen) return;
    Version = static_cast<TCompilerVersion>(chosen->AsInteger());
    VersionChanged();
  };
  Platforms->OnChange += [this] { PlatformChanged(); };
  Configs->OnChange += [this] {
    if (Loading) return;
    const String config = Configs->GetText();
    ForEachFrame(*Page, [&](TCZDelphiEditFrame& frame) { frame.DelphiConfigChange(config, true); });
  };
  EurekaLog->OnClick += [this] {
    if (EurekaLog->IsChecked()) FastDCC->SetChecked(false);
  };
  FastDCC->OnClick += [this] {
    if (FastDCC->IsChecked()) EurekaLog->SetChecked(false);
  };
  UseProjectSettings->OnClick += [this] { SettingsSourceClicked(); };
  for (const auto& [setting, box] : SettingBoxes) box->OnClick += [this] { SettingsSourceClicked(); };
  Preview->OnDoubleClick += [this] {
    IconFile->Type({});
    ShowIcon({}, {});
  };
  Page->OnUpdate([this] {
    UpdatePackageSource->Enabled = IsFile(ProjectFile->GetText(), u".dpk");
    for (const auto& [setting, box] : SettingBoxes) box->Enabled = UseProjectSettings->IsChecked();
    UpdateDof->Enabled = UseProjectSettings->IsChecked() && SettingBoxes.back().second->IsChecked();
    RegenerateResource->Enabled = !Settings.Contains(usVersionInfo);
    Packages->Enabled = UsePackages->IsChecked();
    UsePackages->Enabled = !Settings.Contains(usPackages);
  });
}

void TDelphiProjectPage::FollowTheAction() {
  Page->OnRead += [this] {
    Loading = true;
    Version = Action->DelphiVersion;
    Platform = Action->Platform;
    Settings = Action->UseProjectSettings;
    UseProjectSettings->SetChecked(!Settings.IsEmpty());
    VersionChanged();
    ShowIcon(Expand(IconFile->GetText()), {});
    Loading = false;
    BroadcastVersion(false);
    SourceTimer->Start(Os::TMilliSeconds(10));
  };
  Page->OnValidate += [this](bool& isValid) { Validate(isValid); };

  TCZDelphiEditFrame& frame = Page->State<TCZDelphiEditFrame>();
  frame.LoadSettingsFromProject += [this](const String&, TDelphiCompilerOptions& options) {
    UsePackages->SetChecked(options.UsePackages);
    Packages->SetText(options.Packages);
    if (Version >= DelphiXE2 && !options.ProjectIcon.empty()) SetIcon(options.ProjectIcon);
  };
}

}  // namespace

void DelphiProjectPage(TPageBuilder& page) {
  page.Name(u"Project");
  TDelphiProjectPage& state = page.State<TDelphiProjectPage>();
  state.Page = &page;
  state.Action = &page.Subject<TDelphiCompilerAction>();
  DelphiEditFrame(page, {}, [&] { state.Describe(); });
}

}  // namespace Norvik::DelphiPackage
