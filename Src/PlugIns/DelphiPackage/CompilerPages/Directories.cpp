#include "Forms/PathEditor.h"
#include "PlugIns/DelphiPackage/CompilerPages/ShownVersion.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"

namespace Norvik::DelphiPackage {
namespace {

using Forms::PathList;
using Forms::TBrowseButton;

/// What the controls of the page hold while it follows the Project page.
struct TDirectoriesState {
  /// While the page copies values into its controls, which are then not the user's choice.
  bool Loading = true;
};

/// The library path that the version and platform start with.
String DefaultLibraryPath(TCompilerVersion version, TPlatform platform) {
  return UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, platform)
                                     : GetDelphiLibraryPath(version, platform);
}

}  // namespace

void DelphiDirFrame(TPageBuilder& page) {
  using enum TCompilerVersion;
  page.Name(u"Directories");
  const TShownVersion& shown = ShownVersion(page);
  auto& state = page.State<TDirectoriesState>();

  Ui::TEdit& output = page.Folder(u"&Output directory :", u"Options.OutputDir");
  output.Hint = u"Output Directory";
  page.Folder(u"&Unit output directory :", u"Options.UnitOutputDir");
  page.Folder(u"&BPL output directory :", u"Options.BPLOutputDir").Hint = u"Package Output Directory";
  page.Folder(u"DC&P output directory :", u"Options.DCPOutputDir");

  Ui::TEdit& search =
      PathList(page, u"&Search path :", u"Options.SearchPath", {.Caption = u"Search Path", .Title = u"Search Paths"});
  page.EnabledWhen(search, [&page] { return !page.Find<Ui::TCheck>(u"Options.AlwaysUseDOFSearchPath").IsChecked(); });
  Ui::TEdit& library = PathList(page, u"Library path :", u"Options.LibraryPath",
                                {.Caption = u"Library Path", .Title = u"Library Paths"});
  library.AddButton(u"Reload", u"Reload Library Path", [&library, &shown] {
    const Ui::TMessageBox question{.Text = u"Reload Library Path?",
                                   .Kind = Ui::TMessageKind::Confirmation,
                                   .Buttons = {Ui::TModalResult::Ok, Ui::TModalResult::Cancel}};
    if (Ui::ShowMessage(question) == Ui::TModalResult::Ok)
      library.Type(DefaultLibraryPath(shown.Version, shown.Platform));
  });
  page.Check(u"Always use search path from project settings File", u"Options.AlwaysUseDOFSearchPath");
  Ui::TCheck& globalLibrary = page.Check(u"Use global delphi library path", u"Options.AlwaysUseDelphiLibraryPath");
  page.EnabledWhen(library, [&globalLibrary] { return !globalLibrary.IsChecked(); });

  Ui::TEdit& conditionals = page.Text(u"&Conditional defines :", u"Options.Conditionals");
  Ui::TCheck& projectConditionals =
      page.Check(u"Use conditionals from project settings file", u"Options.AlwaysUseConditionalsFromDOF");
  page.EnabledWhen(conditionals, [&projectConditionals] { return !projectConditionals.IsChecked(); });

  PathList(page, u"Unit &aliases :", u"Options.UnitAliases",
           {.Caption = u"Unit Aliases", .Title = u"Unit Aliases", .BrowseButton = TBrowseButton::Hidden});
  Ui::TEdit& prefixes = PathList(
      page, u"Namespace prefixes :", u"Options.NamespacePrefixes",
      {.Caption = u"NameSpace Prefixes", .Title = u"NameSpace Prefixes", .BrowseButton = TBrowseButton::Hidden});
  page.Text(u"Default namespace :", u"Options.DefaultNamespace");
  Ui::TChoice& framework = page.Choice(u"Framework :", u"Options.FrameworkType", {u"None", u"VCL", u"FMX"});
  page.OnUpdate([&framework, &shown] { framework.Visible = shown.Version >= DelphiXE2; });
  // The user's choice of a framework gives its prefixes; what the page reads keeps those that were stored.
  framework.OnChange += [&state, &framework, &prefixes, &shown] {
    if (state.Loading || framework.GetIndex() < 0) return;
    prefixes.SetText(GetNamespacePrefixes(shown.Version, shown.Platform,
                                          static_cast<TFrameWorkType>(framework.GetValue()->AsInt64())));
  };

  page.OnRead += [&state] { state.Loading = false; };
  page.OnPageActivate += [&output] {
    if (output.IsEnabled()) output.Focus();
  };
  page.OnShowHint += [&shown](String& hint) { hint = TDelphiVariables::ExpandVariables(shown.Version, hint); };
}

}  // namespace Norvik::DelphiPackage
