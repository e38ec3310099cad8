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
  bool Loading = true;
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

}  // namespace

void DelphiVersionInfoFrame(TPageBuilder& page) {
  page.Name(u"Version Info");
  auto& state = page.State<TVersionInfoState>();
  const TShownVersion& shown = ShownVersion(page);
  Ui::TCheck* include = nullptr;

  std::vector<Ui::TNumber*> numbers;
  /// Debug, pre-release, private, special and DLL.
  std::vector<Ui::TCheck*> flags;
  Ui::TGroup* numbersPanel = nullptr;
  Ui::TGroup* attributes = nullptr;
  Ui::TCheck *autoIncrement = nullptr, *fromProject = nullptr, *autoFile = nullptr, *autoProduct = nullptr;
  Ui::TCheck *link = nullptr, *includeDate = nullptr, *updateProject = nullptr, *updateKeys = nullptr;
  Ui::TCheck* usePropertySet = nullptr;
  Ui::TChoice* locale = nullptr;
  Ui::TChoice* propertySets = nullptr;
  Ui::TEdit* codePage = nullptr;
  Ui::TTable* grid = nullptr;
  Ui::TGroup* information = nullptr;
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usVersionInfo}, [&] {
    include = &page.Check(u"Include &version information in project", u"IncludeVerInfo");
    information = &page.Group({}, [&] {
      numbersPanel = &page.Group(u"Version numbers", [&] {
        page.Row([&] {
          for (const auto& [caption, property] : {std::pair<StringView, StringView>{u"&Major version", u"MajorVersion"},
                                                  {u"Mi&nor version", u"MinorVersion"},
                                                  {u"&Release", u"ReleaseVersion"},
                                                  {u"&Build", u"BuildVersion"}})
            numbers.push_back(&VersionNumber(page, caption, property));
        });
        autoIncrement = &page.Check(u"&Auto-increment build number", u"AutoIncBuild");
      });
      fromProject = &page.Check(u"Use version numbers from project settings file", u"UseVersionFromDOF");
      attributes = &page.Group(u"Module attributes", [&] {
        page.Row([&] {
          for (const auto& [caption, property] : {std::pair<StringView, StringView>{u"&Debug build", u"IsDebug"},
                                                  {u"Pre-r&elease ", u"IsPreRelease"},
                                                  {u"&Private build", u"IsPrivate"},
                                                  {u"&Special build", u"IsSpecial"},
                                                  {u"D&LL", u"IsDLL"}})
            flags.push_back(&page.Check(caption, property));
        });
      });
      page.Row([&] {
        autoFile = &page.Check(u"Auto-update FileVersion string", u"AutoUpdateFileVersion");
        autoProduct = &page.Check(u"Auto-update ProductVersion string", u"AutoUpdateProductVersion");
        link = &page.Check(u"Link ProductVersion to FileVersion", u"LinkProductVersionToFileVersion");
      });
      locale = &LocaleChoice(page, u"Locale &ID:", u"Locale");
      codePage = &page.Text(u"Code Page :", {});
      codePage->Name = u"CodePage";
      // Text that is no number stores the usual code page.
      page.Bind({u"CodePage", [codePage](const Variant& stored) { codePage->SetText(IntToStr(stored.AsInt64())); },
                 [codePage](const Variant& stored) -> std::optional<Variant> {
                   if (codePage->GetText() == IntToStr(stored.AsInt64())) return std::nullopt;
                   return Variant(TryStrToInt(codePage->GetText()).value_or(DefaultCodePage));
                 },
                 [](const Variant& stored) { return Variant(stored.AsInt64() == 65001 ? 1252 : 65001); }});
      includeDate = &page.Check(u"Include compile date in version info", u"IncludeCompileDate");
      page.Row([&] {
        updateProject = &page.Check(u"Update project settings file with VersionInfo", {});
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
        updateKeys = &page.Check(u"Update VersionInfo keys setting", u"UpdateVersionInfoKeys");
      });
      page.Row([&] {
        usePropertySet = &page.Check(u"Use property set for version info", u"UsePropertySet");
        propertySets = &page.Combo({}, u"VersionInfoPropertySetName", VersionPropertySets());
      });
      grid = &page.NameValues({}, {}, u"Key", u"Value");
      grid->Name = u"VersionInfoKeys";
    });
  });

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

  // The property set that the version information comes from, if it is to and there is one of that name.
  const auto chosenSet = [&page, usePropertySet, propertySets]() -> Ref<IPropertySet> {
    if (!usePropertySet->IsChecked()) return nullptr;
    const TCZAction* action = page.Action();
    const Ref<IPropertySetService> sets = action ? action->GetPropertySetService() : nullptr;
    const int index = sets ? sets->GetPropertySetIndex(propertySets->GetText()) : -1;
    return index >= 0 ? sets->GetPropertySetByIndex(index).As<IPropertySet>() : nullptr;
  };
  const auto isInfoSet = [chosenSet] {
    const Ref<IPropertySet> set = chosenSet();
    return set && set->TypeName() == Win32VersionInfoKind;
  };
  page.EnabledWhen(*information, *include);
  page.EnabledWhen(*numbersPanel, [chosenSet] { return !chosenSet(); });
  for (Ui::TNumber* number : numbers) page.EnabledWhen(*number, [fromProject] { return !fromProject->IsChecked(); });
  page.EnabledWhen(*updateKeys, *updateProject);
  for (Ui::TControl* control :
       std::initializer_list<Ui::TControl*>{attributes, grid, link, includeDate, locale, codePage})
    page.EnabledWhen(*control, [isInfoSet] { return !isInfoSet(); });
  for (Ui::TCheck* box : {autoFile, autoProduct})
    page.EnabledWhen(*box, [isInfoSet, fromProject] { return !isInfoSet() && !fromProject->IsChecked(); });

  // What the user's choices change beside themselves.
  const auto updateFileVersion = [grid, numbers, autoFile, &state] {
    if (state.Loading || !autoFile->IsChecked()) return;
    for (Ui::TRow& row : grid->Rows) {
      if (row.Text(0) != u"FileVersion") continue;
      String version;
      for (const Ui::TNumber* number : numbers)
        version += (version.empty() ? u"" : u".") + IntToStr(number->GetValue());
      row.Cells[1].Text = version;
      return;
    }
  };
  for (Ui::TNumber* number : numbers) number->OnChange += updateFileVersion;
  for (Ui::TCheck* box : {autoFile, autoProduct}) {
    box->OnClick += [box, updateFileVersion] {
      if (box->IsChecked()) updateFileVersion();
    };
  }
  fromProject->OnClick += [fromProject, autoFile, autoProduct] {
    if (!fromProject->IsChecked()) return;
    autoFile->SetChecked(true);
    autoProduct->SetChecked(true);
  };
  // Numbers from a property set are neither counted up nor taken from the project.
  const auto useSet = [&state, chosenSet, autoIncrement, fromProject] {
    if (state.Loading || !chosenSet()) return;
    autoIncrement->SetChecked(false);
    fromProject->SetChecked(false);
  };
  usePropertySet->OnClick += [usePropertySet, propertySets, useSet] {
    if (usePropertySet->IsChecked() && propertySets->GetText().empty() && !propertySets->Items().empty())
      propertySets->SetIndex(0);
    useSet();
  };
  propertySets->OnChange += useSet;
  page.OnRead += [&state] { state.Loading = false; };

  // A project's version information is what the page shows, with what the project's settings file holds on top.
  const auto collected = [=] {
    TVersionInfoContainer info;
    int* parts[] = {&info.MajorVersion, &info.MinorVersion, &info.ReleaseVersion, &info.BuildVersion};
    for (size_t index = 0; index < numbers.size(); ++index)
      *parts[index] = static_cast<int>(numbers[index]->GetValue());
    info.AutoIncBuild = autoIncrement->IsChecked();
    info.IncludeVersionInfo = include->IsChecked();
    info.IsDebug = flags[0]->IsChecked();
    info.IsPreRelease = flags[1]->IsChecked();
    info.IsPrivate = flags[2]->IsChecked();
    info.IsSpecial = flags[3]->IsChecked();
    info.SetIsFileType(TVersionFileType::DLL, flags[4]->IsChecked());
    if (const std::optional<Variant> chosen = locale->GetValue()) info.Locale = chosen->AsInteger();
    info.CodePage = TryStrToInt(codePage->GetText()).value_or(DefaultCodePage);
    info.VersionInfoKeys = TStringList::FromText(KeysOf(*grid));
    info.IncludeCompileDate = includeDate->IsChecked();
    info.LinkFileAndProductVersion = link->IsChecked();
    info.AutoUpdateFileVersionString = autoFile->IsChecked();
    info.AutoUpdateProductVersionString = autoProduct->IsChecked();
    return info;
  };
  const auto show = [=](const TVersionInfoContainer& info) {
    const int parts[] = {info.MajorVersion, info.MinorVersion, info.ReleaseVersion, info.BuildVersion};
    for (size_t index = 0; index < numbers.size(); ++index) numbers[index]->SetValue(parts[index]);
    autoIncrement->SetChecked(info.AutoIncBuild);
    include->SetChecked(info.IncludeVersionInfo);
    for (const auto& [box, set] : {std::pair{flags[0], info.IsDebug},
                                   {flags[1], info.IsPreRelease},
                                   {flags[2], info.IsPrivate},
                                   {flags[3], info.IsSpecial},
                                   {flags[4], info.FileType == TVersionFileType::DLL}})
      box->SetChecked(set);
    locale->SetValue(Variant(info.Locale));
    codePage->SetText(IntToStr(info.CodePage));
    // The grid keeps what it showed of the action, so that the project's keys are written.
    ShowKeys(*grid, info.VersionInfoKeys.GetText());
    includeDate->SetChecked(info.IncludeCompileDate);
    link->SetChecked(info.LinkFileAndProductVersion);
    autoFile->SetChecked(info.AutoUpdateFileVersionString);
    autoProduct->SetChecked(info.AutoUpdateProductVersionString);
  };
  frame.LoadSettingsFromProject += [&page, &shown, &state, collected, show](const String& project,
                                                                            TDelphiCompilerOptions&) {
    const String platform = shown.Version < TCompilerVersion::DelphiXE2 ? String() : String(EnumName(shown.Platform));
    TCZAction* action = page.Action();
    const std::unique_ptr<ICZDelphiVersionInfoFiler> filer = CreateVersionInfoFiler(
        shown.Version, platform, shown.Config,
        [action](StringView text) { return action ? action->ExpandExpression(text) : String(text); });
    if (!filer) return;
    TVersionInfoContainer info = collected();
    // What was read before a failure is shown too.
    std::optional<String> failure;
    try {
      filer->LoadVersionInfo(project, info, TVersionFields::All);
    } catch (const EVersionInfoFailure& error) {
      failure = error.Message();
    }
    const Finally reading([&state, loading = std::exchange(state.Loading, true)] { state.Loading = loading; });
    show(info);
    if (failure) Ui::ShowError(*failure);
  };
}

}  // namespace Norvik::DelphiPackage
