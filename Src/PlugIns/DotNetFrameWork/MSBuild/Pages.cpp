/*
 * Builds two pages of the MSBuild action: the project page with the settings of the run, and the
 * properties page with the values handed to the project. The project page reads the project file
 * whenever a control that matters changes or the page is activated, fills its own list of targets,
 * and broadcasts the property names. The properties page receives them in its TProjectProperties
 * state, whose Refresh shows the names that the grid does not hold yet. Neither page touches the
 * controls of the other; that state is their one link here.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/Pages/PageOwner.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/MSBuild/ProjectInfo.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr TBrowseOptions ProjectFiles{
    .Filter =
        u"MSBuild Files (*.*proj, *.sln)|*.*proj;*.sln|Project Files (*.proj; *.csproj; *.vbproj; *.vjsproj; "
        u"*.wdproj, *.vcxproj)|*.proj;*.csproj;*.vbproj;*.vjsproj;*.wdproj;*.vcxproj|Solution Files "
        u"(*.sln)|*.sln|Text Files (*.txt)|*.txt|All files|*.*"};

/// What the project page tells the properties page of the project that it has read.
struct TProjectProperties {
  // Own holds the names that the project file itself defines, All those of its imports as well.
  TStringList Own, All;
  // Empty until MSBuildPropertyFrame sets it, which is why Reload tests it before the call.
  std::function<void()> Refresh;
};

/// Whether a row of the grid has this name (case ignored).
bool HasName(const Ui::TTable& grid, StringView name) {
  return std::ranges::any_of(grid.Rows, [&](const Ui::TRow& row) { return SameText(row.Text(), name); });
}

std::vector<Ui::TItem> ItemsOf(const TStringList& lines) {
  std::vector<Ui::TItem> items;
  for (const String& line : lines) items.emplace_back(line);
  return items;
}

/// Reads the project that the page names, and offers its targets and properties. A project that cannot be read
/// offers nothing new; a solution is never read.
void Reload(TPageBuilder& page, Ui::TEdit& file, Ui::TChoice& targets, Ui::TCheck& imported) {
  try {
    String path = file.GetText();
    try {
      // The page may have no action, and then the text is used unexpanded.
      if (TCZAction* action = page.Action()) path = action->ExpandExpression(path);
    } catch (const std::exception&) {
      // The text as it stands may still name the project.
    }
    // Returning here leaves the targets and properties of the last project that was read on show.
    if (path.empty() || !Os::FileExists(path) || SameText(Os::ExtractFileExt(path), u".sln")) return;
    // Reading may throw, and it comes before any control is changed, so a broken file does not
    // leave the pages half filled.
    const TMSBuildProjectInfo project(path);
    targets.SetItems(ItemsOf(project.GetTargetNames(imported.IsChecked())));
    // Both lists are sent, so the properties page can switch between them without reading the file
    // again.
    page.Owner().Broadcast<TProjectProperties>([&](TProjectProperties& properties) {
      properties.Own = project.GetPropertyNames(false);
      properties.All = project.GetPropertyNames(true);
      if (properties.Refresh) properties.Refresh();
    });
  } catch (const std::exception&) {
    // The page shows what it can; a broken project is the build's to report.
  }
}

}  // namespace

void MSBuildProjectFrame(TPageBuilder& page) {
  page.Name(u"MS Build");
  Ui::TEdit& file = page.File(u"Project file", u"BuildFile", ProjectFiles);
  page.Choice(u"Logging level:", u"LogLevel", {u"Quiet", u"Minimal", u"Normal", u"Detailed", u"Diagnostic"});
  page.Check(u"Suppress display of logo banner", u"NoLogo");
  Ui::TChoice& targets = page.Combo(u"Targets", u"Targets");
  page.Note(u"(Separate multiple targets with semi-colons)");
  page.Check(u"Structured log output", u"StructuredLogging");
  // The order of the items counts: the controls for CPUs and node reuse are enabled by index.
  // "v3.0" is 1 and leaves them disabled, "v3.5" is 2 and enables them.
  Ui::TChoice& version =
      page.Choice(u"MSBuild version", u"MSBuildVersion",
                  {u"v2.0", u"v3.0", u"v3.5", u"v4.0", u"v12.0", u"v14.0", u"v15.0", u"v16.0", u"v17.0", u"v18.0"});
  page.Note(u"Note : for versions < 12, the version should match the framework version.");
  Ui::TChoice& cpus = page.Choice(u"Max CPUs:", u"MaxCPUCount",
                                  {u"All Available", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"});
  Ui::TCheck& reuse = page.Check(u"Disable node resuse", u"DisableNodeReuse");
  Use64Bit(page, u"Use 64-bit MSBuild", u"Architecture");
  Ui::TCheck& imported = page.Check(u"Show imported targets", u"DesignTimeShowAllTargets");

  // Parallel builds and node reuse came with v3.5.
  for (Ui::TControl* control : {static_cast<Ui::TControl*>(&cpus), static_cast<Ui::TControl*>(&reuse)})
    page.EnabledWhen(*control, [&version] { return version.GetIndex() > 1; });
  // The handler runs long after this function has returned, so it captures references to the page
  // and its controls, which have to outlive it.
  const auto reload = [&page, &file, &targets, &imported] { Reload(page, file, targets, imported); };
  for (Ui::TControl* control :
       {static_cast<Ui::TControl*>(&file), static_cast<Ui::TControl*>(&version), static_cast<Ui::TControl*>(&imported)})
    control->OnChange += reload;
  // Activating the page reads the file again, which picks up changes made to it on disk meanwhile.
  page.OnPageActivate += reload;
}

void MSBuildPropertyFrame(TPageBuilder& page) {
  page.Name(u"Project Properties");
  Ui::TTable& grid = page.NameValues({}, u"Properties", u"Property", u"Value");
  Ui::TTable& known = page.List(u"Properties Defined In The Project", {});
  Ui::TCheck& all = page.Check(u"Show imported properties", u"DesignTimeShowAllProperties");
  // The same object that Reload fills through Broadcast, found by its type.
  TProjectProperties& properties = page.State<TProjectProperties>();
  properties.Refresh = [&grid, &known, &all, &properties] {
    // A copy is sorted, so the lists in the state keep the order of the files.
    TStringList names = all.IsChecked() ? properties.All : properties.Own;
    names.Sort();
    known.Rows.clear();
    for (const String& name : names) {
      if (!HasName(grid, name)) known.AddRow({name});
    }
  };
  all.OnChange += properties.Refresh;
  // The rows of the grid decide which names are left to offer, so the list is rebuilt when the
  // page is read too.
  page.OnRead += properties.Refresh;
  known.OnDoubleClick += [&grid, &known] {
    const int index = known.GetIndex();
    // A negative index means that no row is selected.
    if (index < 0) return;
    const String name = known.Row(index).Text();
    // The name may have been typed into the grid since the last refresh; it is then not added
    // twice, but still leaves the list of known names.
    if (!HasName(grid, name)) grid.AddRow({name, {}});
    known.DeleteRow(index);
  };
  page.EnabledWhen(known, [&known] { return known.Count() > 0; });
}

}  // namespace Norvik::DotNetFrameWork
