/*
 * Lays out the settings pages of the two AssemblyInfo actions: two pages for the one that writes
 * attributes, one for the one that loads a property set. The input controls carry the names of
 * action properties, such as BackupFiles or PropertySetName, so these strings must stay equal to
 * the names the actions register. Both property set boxes take their items from
 * DotNetPropertySets, and both file pickers share one filter.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"

namespace Norvik::DotNetFrameWork {
namespace {

// Pairs of a shown text and its mask, split by "|"; a new language needs both halves, or the pairs
// after it shift.
constexpr TBrowseOptions AssemblyInfoFiles{
    .Filter =
        u"AssemblyInfo Files (AssemblyInfo.*)|AssemblyInfo.*|C# Files (*.cs)|*.cs|VB.Net Files (*.vb)|*.vb|J# "
        u"Files (*.jsl)|*.jsl|C++ Files (*.cpp)|*.cpp|Delphi .Net Files (*.pas)|*.pas|All Files (*.*)|*.*"};

/// The names of the project's property sets of the .NET kinds.
std::vector<Ui::TItem> DotNetPropertySets() {
  std::vector<Ui::TItem> names;
  try {
    // Without a service, or after a throw, the names gathered so far are returned, perhaps none,
    // so the page can still be built.
    const Ref<IPropertySetDesignService> service = TPropertySetServices::DesignService();
    if (!service) return names;
    const String kinds = String(DotNetAssemblyNumbersKind) + u"," + String(DotNetAssemblyInfoKind);
    // The list is held here: a range over a member of a temporary would outlive it.
    const auto sets = service->GetPropertySetList(kinds);
    for (const Ref<IPropertySet>& set : sets->Items()) names.emplace_back(set->GetName());
  } catch (const std::exception&) {
    // Outside a designer there is no project to list.
  }
  return names;
}

}  // namespace

void AssemblyInfoUpdaterFrame(TPageBuilder& page) {
  page.Name(u"Options");
  Ui::TEdit& files = page.Lines(u"File(s)", u"Selection");
  page.Note(u"(Place each AssemblyInfo file on a new line.)");
  page.AddFileButton(files, AssemblyInfoFiles).Caption = u"Add File...";
  page.Check(u"Backup files before modifying", u"BackupFiles");
  page.Check(u"Recurse subdirectories", u"Recurse");
  page.Check(u"Update only (no new attributes)", u"UpdateOnly");
  Ui::TCheck& version = page.Check(u"Update AssemblyVersion attribute from property set:", u"UpdateAssemblyVersion");
  Ui::TCheck& fileVersion =
      page.Check(u"Update AssemblyFileVersion attribute from property set:", u"UpdateAssemblyFileVersion");
  Ui::TChoice& set = page.Combo(u"Property set", u"PropertySetForVersion", DotNetPropertySets());
  // Either check makes the box usable, since both attributes take their numbers from this one set.
  page.EnabledWhen(set, [&version, &fileVersion] { return version.IsChecked() || fileVersion.IsChecked(); });
  page.Check(u"Fully Qualify propertyset attributes", u"FullyQualifyPropSet");
}

void AssemblyInfoUpdaterEntriesFrame(TPageBuilder& page) {
  page.Name(u"Attributes");
  page.NameValues({}, u"Attributes", u"Attribute", u"Value");
}

void AssemblyInfoToPropSetFrame(TPageBuilder& page) {
  page.Name(u"PropertySet from AssemblyInfo");
  page.Combo(u"Property set", u"PropertySetName", DotNetPropertySets());
  page.File(u"AssemblyInfo file", u"AssemblyInfoPath", AssemblyInfoFiles);
  page.Check(u"Fail if a complete AssemblyVersion attribute is not present", u"FailIncompleteVersion");
  page.Check(u"Fail if no properties are assigned", u"FailNoProperties");
}

}  // namespace Norvik::DotNetFrameWork
