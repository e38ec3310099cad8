#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/DotNet/FrameWorks.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr StringView XmlFiles = u"XML Files (*.xml)|*.xml|All Files|*.*";

/// The names of the installed framework versions, each once.
std::vector<Ui::TItem> FrameworkVersions() {
  std::vector<Ui::TItem> versions;
  const IDotNetFrameWorkInfoService& service = DotNetFrameWorkInfoService();
  for (int i = 0; i < service.GetInstalledFrameWorkCount(); ++i) {
    const String name = service.GetFrameWork(i)->FrameWorkVersion;
    if (std::ranges::find(versions, Ui::TItem(name)) == versions.end()) versions.emplace_back(name);
  }
  return versions;
}

/// The framework version, which is kept only while the box is ticked. A version not yet chosen starts as the newest.
void FrameworkVersion(TPageBuilder& page, Ui::TCheck& isSet) {
  Ui::TChoice& version = page.Combo({}, {}, FrameworkVersions());
  version.Name = u"FrameworkVer";
  page.EnabledWhen(version, isSet);
  page.Bind({u"FrameworkVer",
             [&version](const Variant& stored) {
               const String text = stored.AsString();
               if (!text.empty() || version.Items().empty()) {
                 version.SetText(text);
               } else {
                 version.SetIndex(static_cast<int>(version.Items().size()) - 1);
               }
             },
             [&version, &isSet](const Variant& stored) -> std::optional<Variant> {
               const String chosen = isSet.IsChecked() ? version.GetText() : String();
               if (chosen == stored.AsString()) return std::nullopt;
               return Variant(chosen);
             },
             [](const Variant& stored) { return Variant(stored.AsString() == u"v2.0" ? u"v4.0" : u"v2.0"); }});
}

}  // namespace

void NUnitActionFrame(TPageBuilder& page) {
  page.Name(u"NUnit Files");
  Ui::TCheck& byProject = page.Radio(u"UseProjectFile", {u"NUnit project file", true});
  page.EnabledWhen(page.File({}, u"ProjectFile", {.Filter = u"NUnit Project (*.nunit)|*.nunit|All Files|*.*"}),
                   byProject);
  Ui::TCheck& byAssemblies = page.Radio(u"UseProjectFile", {u"Assemblies", false});
  Ui::TEdit& assembly = page.File({}, {}, {.Filter = u"Assemblies (*.dll, *.exe)|*.dll;*.exe|All Files|*.*"});
  assembly.Name = u"Assembly";
  Ui::TEdit& assemblies = page.Lines({}, u"Assemblies");
  AddToList(assembly, assemblies);
  page.EnabledWhen(assembly, byAssemblies);
  page.EnabledWhen(assemblies, byAssemblies);
  page.File(u"XML output file", u"XMLOutputFile", {.Filter = XmlFiles});
  page.File(u"Transform file", u"TransformFile", {.Filter = u"Transform Files (*.xslt)|*.xslt|All Files|*.*"});
  page.Section(u"Tolvane CI");
  page.Note(u"The  options below only apply when Corzelle is being run from Tolvane CI");
  Ui::TCheck& registers = page.Check(u"Register Test results with Tolvane CI", u"TolvaneRegisterResults");
  for (const auto& [caption, property] :
       {std::pair<StringView, StringView>{u"Fail CI Action if tests fail", u"TolvaneFailIfTestsFail"},
        {u"Fail CI Action if tests error", u"TolvaneFailIfTestsError"},
        {u"Quiet", u"TolvaneQuiet"},
        {u"Verbose", u"TolvaneVerbose"}})
    page.EnabledWhen(page.Check(caption, property), registers);
}

void NUnitActionOptionFrame(TPageBuilder& page) {
  page.Name(u"NUnit Options");
  Ui::TChoice& version = page.Choice(u"Version", u"NUnitVersion", {u"NUnit 2.6", u"NUnit 3.0"});
  page.Text(u"Fixture", u"Fixture");
  page.Check(u"Don't display logo", u"NoLogo");
  Ui::TCheck& toConsole = page.Check(u"Display XML in output", u"XMLToConsole");
  page.Text(u"Project configuration", u"ProjectConfig");
  page.Check(u"Fail if no tests run", u"FailIfNoTests");
  Ui::TCheck& noThread = page.Check(u"No threads", u"NoThread");
  page.Row([&] { FrameworkVersion(page, page.Check(u"Set framework version", u"SetFrameworkVer")); });
  page.Check(u"Disable shadow copy", u"NoShadow");
  Ui::TCheck* all = nullptr;
  Ui::TGroup& categories = page.Group(u"Categories", [&] {
    page.Row([&] {
      all = &page.Radio(u"CategoryMaskType", {u"All", 0});
      page.Radio(u"CategoryMaskType", {u"Include", 1});
      page.Radio(u"CategoryMaskType", {u"Exclude", 2});
    });
    page.EnabledWhen(page.Text({}, u"CategoryMask"), [all] { return !all->IsChecked(); });
  });
  Ui::TEdit& where = page.Text(u"Where clause", u"WhereExpression");
  // Each runner has its own way to choose tests, and only the older one these two switches.
  page.OnUpdate([&version, &categories, &toConsole, &noThread, &where] {
    const bool isOlder = version.GetIndex() != 1;
    categories.Visible = toConsole.Visible = noThread.Visible = isOlder;
    where.Visible = !isOlder;
  });
}

void NUnitOptionsFrame(TPageBuilder& page) {
  page.Name(u"NUnit");
  ToolLocations(page, u"NUnit location",
                {{u"Version 2.6", u"NUnitLocation", u"NUnit 2.6 (nunit-console.exe)|nunit-console.exe"},
                 {u"Version 3.0", u"NUnit30Location", u"NUnit 3.0 (nunit-console.exe)|nunit3-console.exe"}});
}

}  // namespace Norvik::DotNetFrameWork
