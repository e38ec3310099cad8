#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"
#include "PlugIns/DelphiPackage/Projects/VersionInfoFiler.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr int DefaultCodePage = 1252;

/// What the controls of the page hold beyond their values.
struct TVersionInfoState {
  /// While the page copies values into its controls, which are then not the user's changes.
  bool Loading{true};
  /// The keys as the grid showed them, so that a grid that was not edited keeps them as they were stored.
  String ShownKeys;
};

/// The names of the project's property sets of the two Win32 kinds.
std::vector<Ui::TItem> VersionPropertySets() {
  std::vector<Ui::TItem> names;
  try {
    if (const Ref<IPropertySetDesignService> service = TPropertySetServices::DesignService()) {
      // The list is held here: a range over a member of a temporary would outlive it.
      const auto sets = service->GetPropertySetList(GetWin32PropertySetsStrs());
      for (const Ref<IPropertySet>& set : sets->Items()) names.emplace_back(set->GetName());
    }
  } catch (const std::exception&) {
    // Outside a designer there is no project to list.
  }
  return names;
}

/// "name=value" lines of the rows with a key.
String KeysOf(const Ui::TTable& grid) {
  TStringList lines;
  for (const Ui::TRow& row : grid.Rows) {
    if (!row.Text(0).empty()) lines.Add(row.Text(0) + u"=" + row.Text(1));
  }
  return lines.GetText();
}

void ShowKeys(Ui::TTable& grid, StringView text) {
  grid.SetLines({});
  for (const String& line : SplitLines(text)) {
    const size_t separator = line.find(u'=');
    grid.AddRow({line.substr(0, separator), separator == String::npos ? String() : line.substr(separator + 1)});
  }
}

/// A number of the version: from 0 to 65535, what the page shows is written when it is not the stored number.
Ui::TNumber& VersionNumber(TPageBuilder& page, StringView caption, StringView property) {
  Ui::TNumber& number = page.Number(caption, {}, 0, UINT16_MAX);
  number.Name = property;
  page.Bind({String(property), [&number](const Variant& stored) { number.SetValue(stored.AsInt64()); },
             [&number](const Variant& stored) -> std::optional<Variant> {
               const int64_t shown = std::clamp<int64_t>(stored.AsInt64(), number.Min, number.Max);
               if (number.GetValue() == shown) return std::nullopt;
               return Variant(static_cast<int32_t>(number.GetValue()));
             },
             [](const Variant& stored) { return Variant(stored.AsInt64() == 1 ? 2 : 1); }});
  return number;
}

/// The controls of the page, which its handlers reach through the page's state.
struct TVersionInfoControls {
  Ui::TCheck* Include{nullptr};
  Ui::TGroup* Information{nullptr};
  Ui::TGroup* NumbersPanel{nullptr};
  std::vector<Ui::TNumber*> Numbers;
  Ui::TCheck *AutoIncrement{nullptr}, *FromProject{nullptr};
  Ui::TGroup* Attributes{nullptr};
  /// Debug, pre-release, private, special and DLL.
  std::vector<Ui::TCheck*> Flags;
  Ui::TCheck *AutoFile{nullptr}, *AutoProduct{nullptr}, *Link{nullptr};
  Ui::TChoice* Locale{nullptr};
  Ui::TEdit* CodePage{nullptr};
  Ui::TCheck *IncludeDate{nullptr}, *UpdateProject{nullptr}, *UpdateKeys{nullptr};
  Ui::TCheck* UsePropertySet{nullptr};
  Ui::TChoice* PropertySets{nullptr};
  Ui::TTable* Grid{nullptr};

  /// The version information as the controls show it.
  TVersionInfoContainer Collected() const;
  void Show(const TVersionInfoContainer& info) const;
};

TVersionInfoContainer TVersionInfoControls::Collected() const {
  TVersionInfoContainer info;
  int* parts[] = {&info.MajorVersion, &info.MinorVersion, &info.ReleaseVersion, &info.BuildVersion};
  for (size_t index = 0; index < Numbers.size(); ++index) *parts[index] = static_cast<int>(Numbers[index]->GetValue());
  info.AutoIncBuild = AutoIncrement->IsChecked();
  info.IncludeVersionInfo = Include->IsChecked();
  info.IsDebug = Flags[0]->IsChecked();
  info.IsPreRelease = Flags[1]->IsChecked();
  info.IsPrivate = Flags[2]->IsChecked();
  info.IsSpecial = Flags[3]->IsChecked();
  info.SetIsFileType(TVersionFileType::DLL, Flags[4]->IsChecked());
  if (const std::optional<Variant> chosen = Locale->GetValue()) info.Locale = chosen->AsInteger();
  info.CodePage = TryStrToInt(CodePage->GetText()).value_or(DefaultCodePage);
  info.VersionInfoKeys = TStringList::FromText(KeysOf(*Grid));
  info.IncludeCompileDate = IncludeDate->IsChecked();
  info.LinkFileAndProductVersion = Link->IsChecked();
  info.AutoUpdateFileVersionString = AutoFile->IsChecked();
  info.AutoUpdateProductVersionString = AutoProduct->IsChecked();
  return info;
}

void TVersionInfoControls::Show(const TVersionInfoContainer& info) const {
  const int parts[] = {info.MajorVersion, info.MinorVersion, info.ReleaseVersion, info.BuildVersion};
  for (size_t index = 0; index < Numbers.size(); ++index) Numbers[index]->SetValue(parts[index]);
  AutoIncrement->SetChecked(info.AutoIncBuild);
  Include->SetChecked(info.IncludeVersionInfo);
  for (const auto& [box, set] : {std::pair{Flags[0], info.IsDebug},
                                 {Flags[1], info.IsPreRelease},
                                 {Flags[2], info.IsPrivate},
                                 {Flags[3], info.IsSpecial},
                                 {Flags[4], info.FileType == TVersionFileType::DLL}})
    box->SetChecked(set);
  Locale->SetValue(Variant(info.Locale));
  CodePage->SetText(IntToStr(info.CodePage));
  // The grid keeps what it showed of the action, so that the project's keys are written.
  ShowKeys(*Grid, info.VersionInfoKeys.GetText());
  IncludeDate->SetChecked(info.IncludeCompileDate);
  Link->SetChecked(info.LinkFileAndProductVersion);
  AutoFile->SetChecked(info.AutoUpdateFileVersionString);
  AutoProduct->SetChecked(info.AutoUpdateProductVersionString);
}

/// The four numbers, where they come from, and the module's attributes.
void DescribeNumbers(TPageBuilder& page, TVersionInfoControls& c) {
  c.NumbersPanel = &page.Group(u"Version numbers", [&] {
    page.Row([&] {
      for (const auto& [caption, property] : {std::pair<StringView, StringView>{u"&Major version", u"MajorVersion"},
                                              {u"Mi&nor version", u"MinorVersion"},
                                              {u"&Release", u"ReleaseVersion"},
                                              {u"&Build", u"BuildVersion"}})
        c.Numbers.push_back(&VersionNumber(page, caption, property));
    });
    c.AutoIncrement = &page.Check(u"&Auto-increment build number", u"AutoIncBuild");
  });
  c.FromProject = &page.Check(u"Use version numbers from project settings file", u"UseVersionFromDOF");
  c.Attributes = &page.Group(u"Module attributes", [&] {
    page.Row([&] {
      for (const auto& [caption, property] : {std::pair<StringView, StringView>{u"&Debug build", u"IsDebug"},
                                              {u"Pre-r&elease ", u"IsPreRelease"},
                                              {u"&Private build", u"IsPrivate"},
                                              {u"&Special build", u"IsSpecial"},
                                              {u"D&LL", u"IsDLL"}})
        c.Flags.push_back(&page.Check(caption, property));
    });
  });
  page.Row([&] {
    c.AutoFile = &page.Check(u"Auto-update FileVersion string", u"AutoUpdateFileVersion");
    c.AutoProduct = &page.Check(u"Auto-update ProductVersion string", u"AutoUpdateProductVersion");
    c.Link = &page.Check(u"Link ProductVersion to FileVersion", u"LinkProductVersionToFileVersion");
  });
}

/// The locale and code page, and whether the compile writes the information back.
void DescribeResourceOptions(TPageBuilder& page, TVersionInfoControls& c) {
  c.Locale = &LocaleChoice(page, u"Locale &ID:", u"Locale");
  Ui::TEdit* codePage = c.CodePage = &page.Text(u"Code Page :", {});
  codePage->Name = u"CodePage";
  // Text that is no number stores the usual code page.
  page.Bind({u"CodePage", [codePage](const Variant& stored) { codePage->SetText(IntToStr(stored.AsInt64())); },
             [codePage](const Variant& stored) -> std::optional<Variant> {
               if (codePage->GetText() == IntToStr(stored.AsInt64())) return std::nullopt;
               return Variant(TryStrToInt(codePage->GetText()).value_or(DefaultCodePage));
             },
             [](const Variant& stored) { return Variant(stored.AsInt64() == 65001 ? 1252 : 65001); }});
  c.IncludeDate = &page.Check(u"Include compile date in version info", u"IncludeCompileDate");
  page.Row([&] {
    Ui::TCheck* updateProject = c.UpdateProject = &page.Check(u"Update project settings file with VersionInfo", {});
    updateProject->Name = u"UpdateDofFile";
    // While the version information comes from the project, the Project page has this box. It is written before
    // the keys' box, which it allows.
    page.Bind({u"UpdateDofFile",
               [updateProject](const Variant& stored) { updateProject->SetChecked(stored.AsBoolean()); },
               [&page, updateProject](const Variant&) -> std::optional<Variant> {
                 if (!page.State<TCZDelphiEditFrame>().Body->Enabled) return std::nullopt;
                 return Variant(updateProject->IsChecked());
               },
               [](const Variant& stored) { return Variant(!stored.AsBoolean()); }});
    c.UpdateKeys = &page.Check(u"Update VersionInfo keys setting", u"UpdateVersionInfoKeys");
  });
  page.Row([&] {
    c.UsePropertySet = &page.Check(u"Use property set for version info", u"UsePropertySet");
    c.PropertySets = &page.Combo({}, u"VersionInfoPropertySetName", VersionPropertySets());
  });
}

/// The grid of the string table's entries.
void DescribeKeys(TPageBuilder& page, TVersionInfoControls& c) {
  c.Grid = &page.NameValues({}, {}, u"Key", u"Value");
  c.Grid->Name = u"VersionInfoKeys";
}
/// The grid writes its keys only when the user changed them, so that a grid that was not edited keeps them as stored.
/// Bound after the frame, so that the keys are written after the boxes that allow them.
void BindKeys(TPageBuilder& page, const TVersionInfoControls& c) {
  Ui::TTable* grid = c.Grid;
  auto& state = page.State<TVersionInfoState>();
  page.Bind({u"VersionInfoKeys",
             [grid, &state](const Variant& stored) {
               ShowKeys(*grid, stored.Text());
               state.ShownKeys = KeysOf(*grid);
             },
             [grid, &state](const Variant&) -> std::optional<Variant> {
               const String keys = KeysOf(*grid);
               return keys == state.ShownKeys ? std::nullopt : std::optional<Variant>(keys);
             },
             [](const Variant&) { return Variant(u"First=1\r\nSecond=2\r\n"); }});
}

/// The property set that the version information comes from, if it is to and there is one of that name.
Ref<IPropertySet> ChosenSet(TPageBuilder& page, const TVersionInfoControls& c) {
  if (!c.UsePropertySet->IsChecked()) return nullptr;
  const TCZAction* action = page.Action();
  const Ref<IPropertySetService> sets = action ? action->GetPropertySetService() : nullptr;
  const int index = sets ? sets->GetPropertySetIndex(c.PropertySets->GetText()) : -1;
  return index >= 0 ? sets->GetPropertySetByIndex(index).As<IPropertySet>() : nullptr;
}

/// What a property set of version information, or numbers from the project, leave for the user to set.
void EnableControls(TPageBuilder& page, const TVersionInfoControls& c) {
  const auto isInfoSet = [&page, &c] {
    const Ref<IPropertySet> set = ChosenSet(page, c);
    return set && set->TypeName() == Win32VersionInfoKind;
  };
  Ui::TCheck* fromProject = c.FromProject;
  page.EnabledWhen(*c.Information, *c.Include);
  page.EnabledWhen(*c.NumbersPanel, [&page, &c] { return !ChosenSet(page, c); });
  for (Ui::TNumber* number : c.Numbers) page.EnabledWhen(*number, [fromProject] { return !fromProject->IsChecked(); });
  page.EnabledWhen(*c.UpdateKeys, *c.UpdateProject);
  for (Ui::TControl* control :
       std::initializer_list<Ui::TControl*>{c.Attributes, c.Grid, c.Link, c.IncludeDate, c.Locale, c.CodePage})
    page.EnabledWhen(*control, [isInfoSet] { return !isInfoSet(); });
  for (Ui::TCheck* box : {c.AutoFile, c.AutoProduct})
    page.EnabledWhen(*box, [isInfoSet, fromProject] { return !isInfoSet() && !fromProject->IsChecked(); });
}

/// What the user's choices change beside themselves.
void LinkChoices(TPageBuilder& page, const TVersionInfoControls& c) {
  auto& state = page.State<TVersionInfoState>();
  const auto updateFileVersion = [&c, &state] {
    if (state.Loading || !c.AutoFile->IsChecked()) return;
    for (Ui::TRow& row : c.Grid->Rows) {
      if (row.Text(0) != u"FileVersion") continue;
      String version;
      for (const Ui::TNumber* number : c.Numbers)
        version += (version.empty() ? u"" : u".") + IntToStr(number->GetValue());
      row.Cells[1].Text = version;
      return;
    }
  };
  for (Ui::TNumber* number : c.Numbers) number->OnChange += updateFileVersion;
  for (Ui::TCheck* box : {c.AutoFile, c.AutoProduct}) {
    box->OnClick += [box, updateFileVersion] {
      if (box->IsChecked()) updateFileVersion();
    };
  }
  c.FromProject->OnClick += [&c] {
    if (!c.FromProject->IsChecked()) return;
    c.AutoFile->SetChecked(true);
    c.AutoProduct->SetChecked(true);
  };
  // Numbers from a property set are neither counted up nor taken from the project.
  const auto useSet = [&page, &state, &c] {
    if (state.Loading || !ChosenSet(page, c)) return;
    c.AutoIncrement->SetChecked(false);
    c.FromProject->SetChecked(false);
  };
  c.UsePropertySet->OnClick += [&c, useSet] {
    if (c.UsePropertySet->IsChecked() && c.PropertySets->GetText().empty() && !c.PropertySets->Items().empty())
      c.PropertySets->SetIndex(0);
    useSet();
  };
  c.PropertySets->OnChange += useSet;
  page.OnRead += [&state] { state.Loading = false; };
}

/// A project's version information is what the page shows, with what the project's settings file holds on top. What
/// was read before a failure is shown too.
void ShowFromProject(TPageBuilder& page, const TVersionInfoControls& c, const String& project) {
  const TShownVersion& shown = page.State<TShownVersion>();
  auto& state = page.State<TVersionInfoState>();
  const String platform = shown.Version < TCompilerVersion::DelphiXE2 ? String() : String(EnumName(shown.Platform));
  TCZAction* action = page.Action();
  const std::unique_ptr<ICZDelphiVersionInfoFiler> filer = CreateVersionInfoFiler(
      shown.Version, platform, shown.Config,
      [action](StringView text) { return action ? action->ExpandExpression(text) : String(text); });
  if (!filer) return;
  TVersionInfoContainer info = c.Collected();
  std::optional<String> failure;
  try {
    filer->LoadVersionInfo(project, info, TVersionFields::All);
  } catch (const EVersionInfoFailure& error) {
    failure = error.Message();
  }
  const Finally reading([&state, loading = std::exchange(state.Loading, true)] { state.Loading = loading; });
  c.Show(info);
  if (failure) Ui::ShowError(*failure);
}

}  // namespace

void DelphiVersionInfoFrame(TPageBuilder& page) {
  page.Name(u"Version Info");
  page.State<TVersionInfoState>();
  ShownVersion(page);
  TVersionInfoControls& c = page.State<TVersionInfoControls>();
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usVersionInfo}, [&] {
    c.Include = &page.Check(u"Include &version information in project", u"IncludeVerInfo");
    c.Information = &page.Group({}, [&] {
      DescribeNumbers(page, c);
      DescribeResourceOptions(page, c);
      DescribeKeys(page, c);
    });
  });
  BindKeys(page, c);
  EnableControls(page, c);
  LinkChoices(page, c);
  frame.LoadSettingsFromProject +=
      [&page, &c](const String& project, TDelphiCompilerOptions&) { ShowFromProject(page, c, project); };
}

}  // namespace Norvik::DelphiPackage
