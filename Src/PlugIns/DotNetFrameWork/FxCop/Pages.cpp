/*
 * Builds the pages on which the user edits the FxCop action, and the one for the location of
 * FxCopCmd.exe. The list pages share one path: the stored comma text is split by ListItems into
 * rows, the buttons and menus change the rows through AddItems, and a save joins them into comma
 * text again. A save first compares the rows with the stored items and reports no change when they
 * are equal. Controls are bound to properties by name, so the names here must match those of the
 * action.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/FxCop/FxCopOptions.h"
#include "PlugIns/DotNetFrameWork/FxCop/ListItems.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Ui::TOpenOption;

constexpr StringView AssemblyFilter = u"Assemblies (*.exe;*.dll)|*.exe;*.dll|All files (*.*)|*.*";
constexpr StringView XslFilter = u"XSL files (*,xsl;*.xslt)|*.xsl;*.xslt|All files (*.*)|*.*";
// Stored with the variable unexpanded, so the entry follows the FxCop location of the machine.
constexpr StringView DefaultRules = u"$(FxCopDir)\\Rules";

constexpr StringView Cultures[] = {
    u"af",  u"ar", u"az", u"be", u"bg", u"ca", u"cs",  u"da", u"de", u"dv", u"el",     u"en",    u"es", u"et",
    u"eu",  u"fa", u"fi", u"fo", u"fr", u"gl", u"gu",  u"he", u"hi", u"hr", u"hu",     u"hy",    u"id", u"is",
    u"it",  u"ja", u"ka", u"kk", u"kn", u"ko", u"kok", u"ky", u"lt", u"lv", u"mk",     u"mn",    u"mr", u"ms",
    u"nl",  u"no", u"pa", u"pl", u"pt", u"ro", u"ru",  u"sa", u"sk", u"sl", u"sq",     u"sr",    u"sv", u"sw",
    u"syr", u"ta", u"te", u"th", u"tr", u"tt", u"uk",  u"ur", u"uz", u"vi", u"zh-CHS", u"zh-CHT"};

// Used for loading and for the comparison on saving, so both sides of that comparison went through
// the same split and trim.
TStringList ItemsOf(StringView commaText) { return TStringList(ListItems(commaText)); }

/// Adds what the list does not hold yet, sorted when asked, and selects the last of the new items.
void AddItems(Ui::TTable& list, const std::vector<String>& items, bool sorted = false) {
  // Works on a copy of the rows that grows with each new item, so a duplicate within `items` is
  // dropped as well. With rows a, b and items b, c, c, only one c is added, and it is selected.
  TStringList lines = list.GetLines();
  String added;
  for (const String& item : items) {
    if (item.empty() || lines.IndexOf(item) >= 0) continue;
    lines.Add(item);
    added = item;
  }
  // With nothing new, the rows, their order and the selection stay as they were.
  if (added.empty()) return;
  if (sorted) lines.Sort();
  list.SetLines(lines);
  // Looked up only now, because sorting may have moved the item away from the end.
  list.SetIndex(lines.IndexOf(added));
}

/// A list of several selectable items that edits a property of comma text, with buttons to edit and delete what is
/// selected. Its hint shows the selected item as a run sees it.
Ui::TTable& CommaList(TPageBuilder& page, StringView caption, StringView property) {
  // The handlers below hold the control by reference, so it has to live as long as they can be
  // called.
  Ui::TTable& list = page.List(caption, {});
  list.Name = property;
  list.MultiSelect = true;
  page.RequireProperty(property, {TTypeKind::Text});
  page.Bind({String(property), [&list](const Variant& stored) { list.SetLines(ItemsOf(stored.AsString())); },
             [&list](const Variant& stored) -> std::optional<Variant> {
               const TStringList lines = list.GetLines();
               // Compares items and not text: a stored `a, b` equals the rows a and b, so opening
               // and saving the page does not rewrite it as `a,b`.
               if (lines.Lines() == ItemsOf(stored.AsString()).Lines()) return std::nullopt;
               return lines.GetCommaText();
             },
             [](const Variant&) { return Variant(u"First,\"Second one\""); }});
  list.OnHint += [&list](Ui::TControl&, Ui::THint& hint) {
    const int index = list.GetIndex();
    const Ref<ICZFxCopOptions> options = FxCopOptions();
    // Only the hint shows the replaced text; the row and the stored value keep "$(FxCopDir)".
    if (index >= 0 && options) hint.Text = options->ReplaceFxCopDir(list.Row(index).Text());
  };
  return list;
}

/// The buttons below a list: "&Add" first, which the caller fills, then "&Edit..." and "&Delete".
Ui::TButton& ListButtons(
    TPageBuilder& page, Ui::TTable& list, StringView addCaption = u"&Add", std::function<void()> add = [] {}) {
  // The old row goes first, or an answer left unchanged would count as a duplicate in AddItems.
  // The new text is then added as the last row and selected. A cancelled query returns before
  // anything is deleted.
  const auto edit = [&list] {
    const int index = list.GetIndex();
    if (index < 0) return;
    const std::optional<String> answer = Ui::InputQuery(u"Edit value", u"New value:", list.Row(index).Text());
    if (!answer) return;
    list.DeleteRow(index);
    AddItems(list, {*answer});
  };
  // Set inside the Row callback and dereferenced at the end, so Row has to run the callback before
  // it returns.
  Ui::TButton* addButton = nullptr;
  page.Row([&] {
    addButton = &page.Button(addCaption, std::move(add));
    page.EnabledWhen(page.Button(u"&Edit...", edit), [&list] { return list.GetIndex() >= 0; });
    page.EnabledWhen(page.Button(u"&Delete", [&list] { list.DeleteSelected(); }),
                     [&list] { return list.GetIndex() >= 0; });
  });
  // A double click does not pass through the enabled state of the button, which is why `edit`
  // tests the index itself.
  list.OnDoubleClick += edit;
  return *addButton;
}

/// The entries of an "&Add" menu that pick files, a folder or any text.
struct TAddMenu {
  StringView FileFilter;
  StringView FolderTitle;
  StringView OtherTitle;
  StringView OtherPrompt;
  // The text the query starts with. Only the targets menu gives one; the others leave it empty.
  StringView OtherText;
};

// `menu` may be a temporary that ends with the call, so the entries capture copies and never a
// reference to it. The list is captured by reference. With `sorted`, an entry that adds something
// sorts the whole list again.
void AddMenu(Ui::TButton& add, Ui::TTable& list, const TAddMenu& menu, bool sorted = false) {
  add.AddItem(u"Files...", [&list, filter = String(menu.FileFilter), sorted] {
    Ui::TFileDialog dialog{.Filter = filter, .Options = {TOpenOption::AllowMultiSelect, TOpenOption::FileMustExist}};
    if (const std::optional<Ui::TFileChoice> choice = Ui::ChooseFiles(dialog)) AddItems(list, choice->Files, sorted);
  });
  add.AddItem(u"Folder...", [&list, title = String(menu.FolderTitle), sorted] {
    if (const std::optional<String> folder = Ui::ChooseFolder(title, Os::GetCurrentDir()))
      AddItems(list, {*folder}, sorted);
  });
  // This copy still holds views, so the texts given to the menu must outlive the button. The
  // callers pass literals and constants, which do.
  add.AddItem(u"Other...", [&list, menu, sorted] {
    if (const std::optional<String> other = Ui::InputQuery(menu.OtherTitle, menu.OtherPrompt, menu.OtherText))
      AddItems(list, {*other}, sorted);
  });
}

}  // namespace

void FrameFxCopTargets(TPageBuilder& page) {
  page.Name(u"Targets");
  page.File(u"Project file", u"ProjectFile",
            {.Filter = u"FxCop Projects (*.FxCop)|*.FxCop|All files (*.*)|*.*", .DefaultExt = u"FxCop"});
  // The only list whose menu sorts: the last argument of AddMenu below is true here and left out
  // elsewhere.
  Ui::TTable& targets = CommaList(page, u"Targets", u"Targets");
  AddMenu(ListButtons(page, targets), targets,
          {AssemblyFilter, u"Select a folder containing target assemblies", u"Other target", u"Filename:", u"*.*"},
          true);
}

void FrameFxCopRules(TPageBuilder& page) {
  page.Name(u"Rules");
  Ui::TTable& rules = CommaList(page, u"Rules", u"Rules");
  Ui::TButton& add = ListButtons(page, rules);
  AddMenu(add, rules, {AssemblyFilter, u"Select a folder containing rules assemblies", u"Other rule", u"Filename:"});
  add.AddItem(u"Default Rules Folder", [&rules] {
    AddItems(rules, {String(DefaultRules)});
    // Selects the folder even when the list already had it, a case in which AddItems leaves the
    // selection alone.
    rules.SetIndex(rules.GetLines().IndexOf(DefaultRules));
  });
  // One rule a line here, and comma text in the action.
  Ui::TEdit& excluded = page.Lines(u"Exclude specific rules", {});
  excluded.Name = u"ExludeRules";
  page.Note(u"one rule per line");
  page.RequireProperty(u"ExludeRules", {TTypeKind::Text});
  // Stored `CA1000,CA2000` appears as two lines. On saving, the lines are compared with the stored
  // items in order, so a mere difference in quoting or blanks is no change, but a new order is.
  page.Bind({u"ExludeRules",
             [&excluded](const Variant& stored) { excluded.SetText(ItemsOf(stored.AsString()).GetText()); },
             [&excluded](const Variant& stored) -> std::optional<Variant> {
               const TStringList lines = TStringList::FromText(excluded.GetText());
               if (lines.Lines() == ItemsOf(stored.AsString()).Lines()) return std::nullopt;
               return lines.GetCommaText();
             },
             [](const Variant&) { return Variant(u"CA1000,CA2000"); }});
}

void FrameFxCopOptions(TPageBuilder& page) {
  page.Name(u"Options");
  page.File(u"Output filename:", u"OutputFilename", {.Filter = u"Report files (*.xml)|*.xml|All files (*.*)|*.*"});
  page.Folder(u"Platform folder:", u"PlatformFolder",
              u"Select the folder containing the mscorlib.dll used when compiling the target assemblies:");
  page.File(u"Transformation XSL:", u"TransformationXSL", {.Filter = XslFilter});
  // Its caption is too long to stand beside it.
  page.Label(u"Out XSL file (referenced by the xml-stylesheet processing instruction in the analysys report):");
  page.File({}, u"OutXSL", {.Filter = XslFilter});
  page.Check(u"Capture output", u"CaptureOutput");
  page.Check(u"Include summary report in output", u"SummaryReport");
  page.Check(u"Update project file", u"UpdateProjectFile");
  page.Check(u"Verbose", u"VerboseReport");
  page.Check(u"Apply XSL tranformation to the analysis report", u"ApplyXSLToReport");
  page.Check(u"Ignore generated code", u"IgnoreGenerated");
  // The empty first entry lets the user choose no culture.
  std::vector<Ui::TItem> cultures{u""};
  for (const StringView culture : Cultures) cultures.emplace_back(String(culture));
  page.Choice(u"Spelling culture:", u"Culture", std::move(cultures));
}

void FrameFxCopTypesAndMembers(TPageBuilder& page) {
  page.Name(u"Types and Members");
  Ui::TTable& types = CommaList(page, u"Types and members", u"AnalyzeTypes");
  ListButtons(page, types, u"&Add...", [&types] {
    if (const std::optional<String> name = Ui::InputQuery(u"Add type or member to check", u"Name:", u"*"))
      AddItems(types, {*name});
  });
}

void FrameFxCopAdditional(TPageBuilder& page) {
  page.Name(u"Directories and Imports");
  Ui::TTable& folders = CommaList(page, u"Target assemblies dependency folders", u"Directories");
  ListButtons(page, folders, u"&Add...", [&folders] {
    const int index = folders.GetIndex();
    // Browsing starts at the selected folder, which makes it easy to add a neighbour, or at the
    // current directory when nothing is selected.
    const String start = index >= 0 ? folders.Row(index).Text() : Os::GetCurrentDir();
    if (const std::optional<String> folder = Ui::ChooseFolder(u"Select Directory", start)) AddItems(folders, {*folder});
  });
  Ui::TTable& imports = CommaList(page, u"Import reports and projects", u"ImportReports");
  AddMenu(ListButtons(page, imports), imports,
          {u"FxCop Projects and Reports (*.FxCop;*.xml)|*.FxCop;*.xml|All files (*.*)|*.*",
           u"Select a folder containing reports and/or project sto import:", u"Other imports", u"File/Folder:"});
  page.Check(u"Search global assembly cache for missing references", u"SearchGac");
}

void FxCopOptionsFrame(TPageBuilder& page) {
  page.Name(u"FxCop");
  // `FxCopExe` is the property that TCZFxCopOptions describes and searches for under the same
  // name.
  ToolLocations(page, u"FxCop location", {{{}, u"FxCopExe", u"FxCopCmd.Exe|FxCopCmd.exe"}});
}

}  // namespace Norvik::DotNetFrameWork
