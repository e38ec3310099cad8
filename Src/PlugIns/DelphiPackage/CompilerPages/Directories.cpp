#include "Forms/PathEditor.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"

namespace Norvik::DelphiPackage {
namespace {

using Forms::PathList;
using Forms::TBrowseButton;

/// What the controls of the page hold while it follows the Project page, and those that its handlers reach.
struct TDirectoriesState {
  /// While the page copies values into its controls, which are then not the user's choice.
  bool Loading{true};
  Ui::TEdit *Output{nullptr}, *Library{nullptr}, *Prefixes{nullptr};
  Ui::TChoice* Framework{nullptr};
};

/// The library path that the version and platform start with.
String DefaultLibraryPath(TCompilerVersion version, TPlatform platform) {
  return UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, platform)
                                     : GetDelphiLibraryPath(version, platform);
}

/// The output folders of the compile.
void DescribeOutputFolders(TPageBuilder& page, TDirectoriesState& state) {
  state.Output = &page.Folder(u"&Output directory :", u"Options.OutputDir");
  state.Output->Hint = u"Output Directory";
  page.Folder(u"&Unit output directory :", u"Options.UnitOutputDir");
  page.Folder(u"&BPL output directory :", u"Options.BPLOutputDir").Hint = u"Package Output Directory";
  page.Folder(u"DC&P output directory :", u"Options.DCPOutputDir");
}

/// The search and library paths and the conditional defines, each of which the project or the IDE may give instead.
void DescribeSearchPaths(TPageBuilder& page, TDirectoriesState& state, const TShownVersion& shown) {
  Ui::TEdit& search =
      PathList(page, u"&Search path :", u"Options.SearchPath", {.Caption = u"Search Path", .Title = u"Search Paths"});
  Ui::TEdit* library = state.Library = &PathList(page, u"Library path :", u"Options.LibraryPath",
                                                 {.Caption = u"Library Path", .Title = u"Library Paths"});
  library->AddButton(u"Reload", u"Reload Library Path", [library, &shown] {
    const Ui::TMessageBox question{.Text = u"Reload Library Path?",
                                   .Kind = Ui::TMessageKind::Confirmation,
                                   .Buttons = {Ui::TModalResult::Ok, Ui::TModalResult::Cancel}};
    if (Ui::ShowMessage(question) == Ui::TModalResult::Ok)
      library->Type(DefaultLibraryPath(shown.Version, shown.Platform));
  });
  Ui::TCheck& projectSearch =
      page.Check(u"Always use search path from project settings File", u"Options.AlwaysUseDOFSearchPath");
  page.EnabledWhen(search, [&projectSearch] { return !projectSearch.IsChecked(); });
  Ui::TCheck* globalLibrary = &page.Check(u"Use global delphi library path", u"Options.AlwaysUseDelphiLibraryPath");
  page.EnabledWhen(*library, [globalLibrary] { return !globalLibrary->IsChecked(); });

  Ui::TEdit& conditionals = page.Text(u"&Conditional defines :", u"Options.Conditionals");
  Ui::TCheck& projectConditionals =
      page.Check(u"Use conditionals from project settings file", u"Options.AlwaysUseConditionalsFromDOF");
  page.EnabledWhen(conditionals, [&projectConditionals] { return !projectConditionals.IsChecked(); });
}

/// The unit aliases, and the namespaces with the framework that brings its own.
void DescribeNamespaces(TPageBuilder& page, TDirectoriesState& state) {
  PathList(page, u"Unit &aliases :", u"Options.UnitAliases",
           {.Caption = u"Unit Aliases", .Title = u"Unit Aliases", .BrowseButton = TBrowseButton::Hidden});
  state.Prefixes = &PathList(
      page, u"Namespace prefixes :", u"Options.NamespacePrefixes",
      {.Caption = u"NameSpace Prefixes", .Title = u"NameSpace Prefixes", .BrowseButton = TBrowseButton::Hidden});
  page.Text(u"Default namespace :", u"Options.DefaultNamespace");
  state.Framework = &page.Choice(u"Framework :", u"Options.FrameworkType", {u"None", u"VCL", u"FMX"});
}

/// What the Project page's version, platform and settings change here.
void FollowTheProjectPage(TPageBuilder& page, TCZDelphiEditFrame& frame, TDirectoriesState& state,
                          const TShownVersion& shown) {
  using enum TCompilerVersion;
  using enum TPlatform;
  Ui::TChoice* framework = state.Framework;
  Ui::TEdit* library = state.Library;
  // The user's choice of a framework, version or platform gives the prefixes of the framework; what the page reads
  // keeps those that were stored.
  const auto applyFramework = [framework, prefixes = state.Prefixes, &shown] {
    if (shown.Version < DelphiXE2 || framework->GetIndex() < 0) return;
    prefixes->SetText(GetNamespacePrefixes(shown.Version, shown.Platform,
                                           static_cast<TFrameWorkType>(framework->GetValue()->AsInt64())));
  };
  framework->OnChange += [&state, applyFramework] {
    if (!state.Loading) applyFramework();
  };
  // A library path that is the old default becomes the new one; one that the user wrote stays.
  const auto followDefault = [library](TCompilerVersion oldVersion, TPlatform oldPlatform, TCompilerVersion version,
                                       TPlatform platform) {
    const String old = DefaultLibraryPath(oldVersion, oldPlatform);
    if (library->GetText().empty() || SameText(library->GetText(), old))
      library->SetText(DefaultLibraryPath(version, platform));
  };
  frame.DelphiVersionChange +=
      [&shown, followDefault, applyFramework](TCompilerVersion, TPlatform, const String&, bool mustReload) {
        if (!mustReload) return;
        followDefault(shown.PreviousVersion, shown.Platform, shown.Version, shown.Platform);
        applyFramework();
      };
  frame.DelphiPlatformChange +=
      [&state, &shown, framework, followDefault, applyFramework](TPlatform platform, TPlatform old, bool mustReload) {
        if (!mustReload) return;
        followDefault(shown.Version, old, shown.Version, platform);
        const bool windows = platform == Win32 || platform == Win64 || platform == Win64x;
        const int index = framework->GetIndex();
        const Finally reading([&state, loading = std::exchange(state.Loading, true)] { state.Loading = loading; });
        if (windows && index > 1) framework->SetIndex(1);
        if (!windows) framework->SetIndex(2);
        applyFramework();
      };
  // The project's settings bring all but the library path, and the choice of the global one stays.
  frame.LoadSettingsFromProject += [&page, &state](const String&, TDelphiCompilerOptions& settings) {
    const Finally reading([&state] { state.Loading = false; });
    state.Loading = true;
    ShowSettings(page, settings, {u"LibraryPath", u"AlwaysUseDelphiLibraryPath"});
  };
}

}  // namespace

void DelphiDirFrame(TPageBuilder& page) {
  page.Name(u"Directories");
  const TShownVersion& shown = ShownVersion(page);
  auto& state = page.State<TDirectoriesState>();
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usDirectories}, [&] {
    DescribeOutputFolders(page, state);
    DescribeSearchPaths(page, state, shown);
    DescribeNamespaces(page, state);
  });
  page.OnUpdate(
      [framework = state.Framework, &shown] { framework->Visible = shown.Version >= TCompilerVersion::DelphiXE2; });
  FollowTheProjectPage(page, frame, state, shown);
  page.OnRead += [&state] { state.Loading = false; };
  page.OnPageActivate += [output = state.Output] {
    if (output->IsEnabled()) output->Focus();
  };
  page.OnShowHint += [&shown](String& hint) { hint = TDelphiVariables::ExpandVariables(shown.Version, hint); };
}

}  // namespace Norvik::DelphiPackage
