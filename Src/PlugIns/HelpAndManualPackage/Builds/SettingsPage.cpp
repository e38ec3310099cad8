/*
 * Lays out the settings page that both actions share. The version drives much of it:
 * `OfferTheFormatsOfTheVersion` shows and clears format boxes when the page is read or the choice
 * changes, and `BrowseByVersion` picks the filter of the project's dialog. The two meet in the
 * page's `TProjectFilter` state, where the read handler leaves the version 3 filter for the
 * button. Both go by the position in the version list, 0 for version 4, and by -1 while the list
 * is hidden.
 */
#include "Core/Pages/DesignUtils.h"
#include "PlugIns/HelpAndManualPackage/Builds/HMAction.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using enum THelpAndManualVersion;

constexpr StringView HM3Projects = u"Help & Manual3 Files(*.hm3)|*.hm3";
constexpr StringView HM4Projects = u"Help & Manual 4 Files (*.hmx)|*.hmx";
constexpr StringView HM5Projects = u"Help & Manual 5/6/7 Files (*.hmxz, *.hmxp)|*.hmxz;*.hmxp";

/// What the project's dialog offers; it keeps its filter for the versions that name none.
struct TProjectFilter {
  String Filter{u"Help & Manual 5 Files (*.hmxz, *.hmxp)|*.hmxz;*.hmxp"};
};

struct TFormatBox {
  StringView Caption, Property;
};

/// The check box of each output format, by its property.
using TFormatBoxes = std::map<StringView, Ui::TCheck*>;

/// Answers the project's line, whose button `BrowseByVersion` adds.
Ui::TEdit& AddFileLocations(TPageBuilder& page) {
  page.Section(u"File locations");
  Ui::TEdit& project = page.Text(u"Project file :", u"ProjectFile");
  page.File(u"Error log file :", u"ErrorLogFile",
            {.Title = u"Select Log File",
             .Filter = u"Help & Manual Log Files(*.log;*.txt)|*.log;*.txt",
             .Kind = Ui::TFileDialog::TKind::Save});
  page.File(u"Variables file :", u"VariablesFile",
            {.Title = u"Select Variables File",
             .Filter = u"Help & Manual Variables Files(*.*)|*.*",
             .Kind = Ui::TFileDialog::TKind::Save});
  return project;
}

/// Two columns of formats.
TFormatBoxes AddFormatBoxes(TPageBuilder& page) {
  page.Section(u"Type of help files to create");
  TFormatBoxes boxes;
  // The property names are the keys by which `OfferTheFormatsOfTheVersion` finds its boxes, so a
  // renamed one has to change there as well.
  const TFormatBox columns[][5] = {
      {{u"Compile WinHelp", u"CompileWinHelp"},
       {u"Compile MS help 2.0", u"CompileMSHelp2"},
       {u"Create PDF", u"CompilePDF"},
       {u"Create MultiMedia help file (exe)", u"CompileMMH"},
       {u"Create Mobi Help", u"CompileMobiHelp"}},
      {{u"Compile HTMLHelp", u"CompileHTMLHelp"},
       {u"Compile browser help", u"CompileBrowserhlp"},
       {u"Create manual (RTF)", u"CompileRTF"},
       {u"Create ePub help", u"CompileEPub"},
       {u"Create Docx Help", u"CompileDocxHelp"}},
  };
  page.Row([&] {
    for (const auto& column : columns) {
      page.Group({}, [&] {
        for (const TFormatBox& box : column) boxes[box.Property] = &page.Check(box.Caption, box.Property);
      });
    }
  });
  return boxes;
}

void AddOptions(TPageBuilder& page) {
  page.Section(u"Options");
  page.Check(u"Don't close", u"DontClose");
  page.Check(u"Keep temp files", u"KeepTemp");
  page.Check(u"Fail on warnings (error log file must be set for this to work)", u"FailOnWarnings");
}

/// The versions from 4 on; Help & Manual 3 is an action of its own, which hides the section.
Ui::TChoice& AddVersions(TPageBuilder& page) {
  // Values start at 1 because 0 is `hm3`, which has no item. The size is read before the item goes
  // in, so 5.3, the third, gets 2 + 1 = 3, the value of `hm53`; the names have to keep the order
  // of the enum.
  std::vector<Ui::TItem> versions;
  for (const StringView name :
       {u"Help & Manual 4", u"Help & Manual 5", u"Help & Manual 5.3", u"Help & Manual 6.0", u"Help & Manual 7.0",
        u"Help & Manual 8.0", u"Help & Manual 9.0", u"Help & Manual 10.0"})
    versions.push_back({String(name), static_cast<int>(versions.size()) + 1});
  return page.Choice({}, u"HMVersion", std::move(versions));
}

/// Each version offers only the formats that it knows, and a box that it hides is cleared.
void OfferTheFormatsOfTheVersion(TPageBuilder& page, Ui::TGroup& versionSection, Ui::TChoice& version,
                                 TFormatBoxes& boxes) {
  // `[]` on a map adds a null pointer for an unknown key, so the names here have to be among those
  // of `AddFormatBoxes`.
  Ui::TCheck& ePub = *boxes[u"CompileEPub"];
  const std::array before7{boxes[u"CompileWinHelp"], boxes[u"CompileRTF"]},
      from7{boxes[u"CompileMobiHelp"], boxes[u"CompileDocxHelp"]};
  // The arrays are copied, as the map is a local of `HM3SettingsFrame` that is gone when the
  // handlers run; the controls are held by reference and have to outlive them.
  const auto applyVersion = [&versionSection, &version, &ePub, before7, from7] {
    const int index = versionSection.Visible ? version.GetIndex() : -1;
    // Position 3 is version 6.0 and 4 is 7.0. For 6.0, ePub shows, Mobi and Docx are hidden and
    // cleared, and WinHelp and RTF stay; the -1 of version 3 gives the same boxes less ePub.
    ePub.Visible = index > 2;
    for (Ui::TCheck* box : from7) box->Visible = index > 3;
    for (Ui::TCheck* box : before7) box->Visible = index < 4;
    if (index < 3) ePub.SetChecked(false);
    for (Ui::TCheck* box : index > 3 ? before7 : from7) box->SetChecked(false);
  };
  version.OnChange += applyVersion;
  page.OnRead += [&page, &versionSection, &ePub, applyVersion] {
    // Read from the subject and not from the choice, which has no item for version 3.
    const bool isHM3 = page.Subject().ClassType().GetProperty(u"HMVersion").GetValue(page.Subject()).AsInteger() ==
                       static_cast<int>(hm3);
    // Set before `applyVersion`, which takes its position from this visibility.
    versionSection.Visible = !isHM3;
    ePub.Visible = !isHM3;
    if (isHM3) page.State<TProjectFilter>().Filter = HM3Projects;
    applyVersion();
  };
}

/// The project's dialog shows the files of the chosen version.
void BrowseByVersion(TPageBuilder& page, Ui::TEdit& project, Ui::TChoice& version) {
  project.AddButton(u"File...", u"Browse for File", [&page, &project, &version] {
    String& filter = page.State<TProjectFilter>().Filter;
    const int index = version.IsVisible() ? version.GetIndex() : -1;
    if (index == 0) filter = HM4Projects;
    // Positions 1 to 4 are versions 5 to 7.0. From 8.0 on, and for version 3, the filter stays
    // what the state already holds.
    if (index >= 1 && index <= 4) filter = HM5Projects;
    const Ui::TFileDialog dialog{.Title = u"Select Project File", .Filter = filter};
    if (const auto name = TUIFunctions::Browse(page.Expander(), project.GetText(), dialog)) project.Type(*name);
  });
}

}  // namespace

// The project's line is made first, yet its button is added last, because it needs the version
// choice from the end of the page.
void HM3SettingsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  Ui::TEdit& project = AddFileLocations(page);
  TFormatBoxes boxes = AddFormatBoxes(page);
  AddOptions(page);
  Ui::TGroup& versionSection = page.Section(u"H && M version ");
  Ui::TChoice& version = AddVersions(page);
  OfferTheFormatsOfTheVersion(page, versionSection, version, boxes);
  BrowseByVersion(page, project, version);
}

}  // namespace Norvik::HelpAndManualPackage
