#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/Pages/PageOwner.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"
#include "PlugIns/DotNetFrameWork/NDoc/NDocOptions.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TDocumenter;
using enum TNDocMode;
using enum TNDocVersion;

/// The assembly of an "assembly=xml documentation" line, and the file that documents it.
class TNDocEditAssemblyForm final : public Ui::TForm {
 public:
  explicit TNDocEditAssemblyForm(StringView line)
      : FAssembly(Add<Ui::TEdit>(u"Assembly filename:")), FXml(Add<Ui::TEdit>(u"XML doc filename:")) {
    Caption = u"Add Assembly Filename and  XML Documentaion Filename";
    FAssembly.Name = u"Assembly";
    FXml.Name = u"XmlDoc";
    const size_t equals = line.find(u'=');
    FAssembly.SetText(line.substr(0, equals));
    if (equals != StringView::npos) FXml.SetText(line.substr(equals + 1));
    FAssembly.AddButton(u"File...", u"Browse for File", [this] {
      if (!Browse(FAssembly, u"Assemblies (*.dll, *.exe)|*.dll;*.exe") || !FXml.GetText().empty()) return;
      // The compiler writes the documentation beside the assembly.
      const String xml = Os::ChangeFileExt(FAssembly.GetText(), u".xml");
      if (Os::FileExists(xml)) FXml.Type(xml);
    });
    FXml.AddButton(u"File...", u"Browse for File",
                   [this] { Browse(FXml, u"/doc Output files (*.xml)|*.xml|All Files|*.*"); });
    Ui::TGroup& buttons = AddDialogButtons();
    buttons.Find(u"OK").EnableWhen([this] { return !FAssembly.GetText().empty(); });
  }

  /// Empty without an assembly.
  String GetLine() const {
    return FAssembly.GetText().empty() ? String() : FAssembly.GetText() + u"=" + FXml.GetText();
  }

 private:
  static bool Browse(Ui::TEdit& edit, StringView filter) {
    const std::optional<String> file = Ui::ChooseFile({.Filter = String(filter), .FileName = edit.GetText()});
    if (file) edit.Type(*file);
    return file.has_value();
  }

  Ui::TEdit& FAssembly;
  Ui::TEdit& FXml;
};

/// An assembly line as the list shows it: the assembly, and the name of its documentation in parentheses.
String Shown(StringView line) {
  const size_t equals = line.find(u'=');
  const String assembly(line.substr(0, equals));
  const String xml = equals == StringView::npos ? String() : String(line.substr(equals + 1));
  return xml.empty() ? assembly : assembly + u" (" + Os::ExtractFileName(xml) + u")";
}

void ShowAssembly(Ui::TTable& list, int row, StringView line) {
  list.Cell(row).Text = Shown(line);
  list.Row(row).Tag = String(line);
}

/// What the documenter page does when another version is chosen on the first page.
struct TNDocVersionListener {
  std::function<void(TNDocVersion)> VersionChanged;
};

void NDocAssemblies(TPageBuilder& page) {
  Ui::TTable& list = page.List({}, {});
  list.Name = u"Assemblies";
  page.Bind(
      {u"Assemblies",
       [&list](const Variant& stored) {
         list.Rows.clear();
         TStringList lines;
         lines.SetText(stored.AsString());
         for (const String& line : lines) ShowAssembly(list, list.AddRow({{}}), line);
       },
       [&list](const Variant& stored) -> std::optional<Variant> {
         TStringList lines, before;
         for (const Ui::TRow& row : list.Rows) lines.Add(row.Tag.AsString());
         before.SetText(stored.AsString());
         if (lines.GetText() == before.GetText()) return std::nullopt;
         return Variant(lines.GetText());
       },
       [](const Variant& stored) { return Variant(stored.AsString().empty() ? u"a.dll=a.xml\r\nb.dll=\r\n" : u""); }});
  const auto edit = [&list](int row) {
    const auto form = New<TNDocEditAssemblyForm>(row < 0 ? String() : list.Row(row).Tag.AsString());
    if (form->ShowModal() != Ui::TModalResult::Ok || form->GetLine().empty()) return;
    if (row < 0) row = list.AddRow({{}});
    ShowAssembly(list, row, form->GetLine());
    list.SetIndex(row);
  };
  page.Row([&] {
    page.Button(u"Add", [edit] { edit(-1); });
    page.Button(u"Edit", [&list, edit] { edit(list.GetIndex()); }).EnableWhen([&list] { return list.GetIndex() >= 0; });
    page.Button(u"Remove",
                [&list] {
                  if (list.GetIndex() >= 0 &&
                      Ui::Confirm(u"Are you sure you want to delete the selected assembly reference?"))
                    list.DeleteRow(list.GetIndex());
                })
        .EnableWhen([&list] { return list.GetIndex() >= 0; });
  });
  list.OnDoubleClick += [&list, edit] {
    if (list.GetIndex() >= 0) edit(list.GetIndex());
  };
}

}  // namespace

void NDOCFrame(TPageBuilder& page) {
  page.Name(u"NDoc Options");
  Ui::TCheck& byProject = page.Radio(u"NDocMode", {u"Use NDoc project file", ndocUseProjectFile});
  page.File({}, u"ProjectFile", {.Filter = u"NDoc Project Files (*.ndoc)|*.ndoc"});
  page.Radio(u"NDocMode", {u"Specify assemblies", ndocAssemblies});
  NDocAssemblies(page);
  page.Radio(u"NDocMode", {u"Search for assembiles (specify a starting directory)", ndocFindAssemblies});
  page.Folder({}, u"FindDirectory", u"Select the base directory");
  page.Text(u"Maximum depth", u"MaximumDepth");
  // A project file holds these settings itself.
  const auto outsideProject = [&byProject] { return !byProject.IsChecked(); };
  page.EnabledWhen(page.Check(u"Verbose output", u"Verbose"), outsideProject);
  page.EnabledWhen(page.File(u"Namespace summaries file:", u"NamespaceSummFile",
                             {.Filter = u"Text Files (*.txt)|*.txt|All Files|*.*"}),
                   outsideProject);
  Ui::TGroup& versions = page.Group(u"NDoc version", [&] {
    page.Row([&] {
      for (const Ui::TItem& item : {Ui::TItem{u"1.2", NDoc12}, {u"1.3", NDoc13}}) {
        Ui::TCheck& radio = page.Radio(u"NDocVersion", item);
        radio.OnChange += [&page, &radio, version = item.Value] {
          if (!radio.IsChecked()) return;
          page.Owner().Broadcast<TNDocVersionListener>([&](TNDocVersionListener& listener) {
            if (listener.VersionChanged) listener.VersionChanged(static_cast<TNDocVersion>(version.AsInteger()));
          });
        };
      }
    });
  });
  versions.Name = u"NDocVersions";
}

namespace {

struct TDocumenterRow {
  TDocumenter Documenter;
  StringView Caption;
  /// The action's list of its properties.
  StringView List;
};

/// In the order of the full drop-down.
constexpr TDocumenterRow DocumenterRows[] = {
    {docHtmlHelp2, u"HTML Help 2", u"HtmlHelp2Props"},
    {docJavaDoc, u"JavaDoc", u"JavaDocProps"},
    {docLaTeX, u"LaTeX", u"LaTeXProps"},
    {docLinearHtml, u"LinearHtml", u"LinearHtmlProps"},
    {docMSDN, u"MSDN", u"MSDNProps"},
    {docMSDN2003, u"MSDN 2003", u"MSDN2003Props"},
    {docXML, u"XML", u"XMLProps"},
    {docVSDotNet2003, u"VS.NET 2003", u"VSDotNet2003Props"},
    {docDefault, u"<unspecified>", {}},
};

bool IsOffered(TDocumenter documenter, std::optional<TNDocVersion> version) {
  if (version == NDoc12) return documenter != docMSDN2003 && documenter != docVSDotNet2003;
  if (version == NDoc13) return documenter != docHtmlHelp2;
  return true;
}

/// The documenters' property lists as the page edits them, which reach the action on OK.
struct TDocumenterLists {
  std::map<TDocumenter, TStringList> Lists;
  /// Whose list the grid shows.
  TDocumenter Shown{docDefault};
};

}  // namespace

namespace {

/// The controls of the documenter page, which its handlers hold by value: the controls live as long as the page.
struct TDocumenterView {
  Ui::TChoice& Documenter;
  Ui::TGroup& Properties;
  Ui::TTable& Grid;
  TDocumenterLists& Lists;

  TDocumenter Chosen() const {
    return Documenter.GetValue() ? static_cast<TDocumenter>(Documenter.GetValue()->AsInteger()) : docDefault;
  }

  /// Keeps what the grid shows in the list of its documenter.
  void SaveGrid() const {
    if (Lists.Shown == docDefault) return;
    TStringList& list = Lists.Lists[Lists.Shown];
    list.Clear();
    for (const Ui::TRow& row : Grid.Rows) {
      if (!row.Text(0).empty() || !row.Text(1).empty()) list.Add(row.Text(0) + u"=" + row.Text(1));
    }
  }

  /// Shows the list of the chosen documenter, after keeping the one shown.
  void Show() const {
    SaveGrid();
    Lists.Shown = Chosen();
    Grid.Rows.clear();
    Properties.Enabled = Lists.Shown != docDefault;
    if (Lists.Shown == docDefault) return;
    for (const String& line : Lists.Lists[Lists.Shown]) {
      const size_t equals = line.find(u'=');
      Grid.AddRow({line.substr(0, equals), equals == String::npos ? String() : line.substr(equals + 1)});
    }
  }

  /// Offers the documenters of a version, keeping the chosen one where it is offered.
  void Offer(std::optional<TNDocVersion> version) const {
    const TDocumenter before = Chosen();
    std::vector<Ui::TItem> items;
    for (const TDocumenterRow& row : DocumenterRows) {
      if (IsOffered(row.Documenter, version)) items.emplace_back(String(row.Caption), row.Documenter);
    }
    Documenter.SetItems(std::move(items));
    Documenter.SetValue(static_cast<int32_t>(IsOffered(before, version) ? before : docDefault));
    Show();
  }
};

/// The choice of the documenter and the grid of its properties.
TDocumenterView AddDocumenterControls(TPageBuilder& page) {
  auto& lists = page.State<TDocumenterLists>();
  Ui::TChoice& documenter = page.Choice({}, {});
  documenter.Name = u"Documenter";
  Ui::TGroup& properties = page.Section(u"Documenter properties (these have no effect if using an NDoc project file)");
  Ui::TTable& grid = page.List({}, {});
  grid.Name = u"DocumenterProperties";
  grid.Columns = {{.Title = u"Property", .Kind = Ui::TCellKind::Text},
                  {.Title = u"Value", .Kind = Ui::TCellKind::Text}};
  return {documenter, properties, grid, lists};
}

/// Binds each documenter's list and the choice of the documenter, which the version on the other page narrows.
void BindDocumenters(TPageBuilder& page, const TDocumenterView& view) {
  view.Offer(std::nullopt);
  page.State<TNDocVersionListener>().VersionChanged = [view](std::optional<TNDocVersion> version) {
    view.Offer(version);
  };
  view.Documenter.OnChange += [view] { view.Show(); };

  for (const TDocumenterRow& row : DocumenterRows) {
    if (row.List.empty()) continue;
    page.Bind({String(row.List),
               [view, documenter = row.Documenter](const Variant& stored) {
                 view.Lists.Lists[documenter].SetText(stored.AsString());
               },
               [view, documenter = row.Documenter](const Variant& stored) -> std::optional<Variant> {
                 view.SaveGrid();
                 TStringList before;
                 before.SetText(stored.AsString());
                 const String after = view.Lists.Lists[documenter].GetText();
                 return after == before.GetText() ? std::nullopt : std::optional<Variant>(after);
               },
               [](const Variant&) { return Variant(u"Title=Sample\r\nOutputDirectory=\r\n"); }});
  }
  page.Bind({u"Documenter",
             [view, &page](const Variant& stored) {
               view.Lists.Shown = docDefault;
               view.Documenter.SetValue(stored.AsInteger());
               const Variant version = TBoundProperty::Find(page.Subject(), u"NDocVersion")->GetValue();
               view.Offer(static_cast<TNDocVersion>(version.AsInteger()));
             },
             [view](const Variant& stored) -> std::optional<Variant> {
               if (static_cast<int>(view.Chosen()) == stored.AsInteger()) return std::nullopt;
               return Variant(static_cast<int32_t>(view.Chosen()));
             },
             [](const Variant& stored) {
               return Variant(static_cast<int32_t>(stored.AsInteger() == int(docJavaDoc) ? docLaTeX : docJavaDoc));
             }});
}

/// Adds a property below the last, or deletes the selected one; the grid keeps one row, emptied.
void AddGridButtons(TPageBuilder& page, Ui::TTable& grid, const TDocumenterLists& lists) {
  page.Row([&] {
    Ui::TButton& add = page.Button(u"&Add", [&grid] {
      grid.SetIndex(grid.AddRow({{}, {}}));
      grid.Focus();
    });
    add.EnableWhen([&grid, &lists] {
      return lists.Shown != docDefault && (grid.Count() == 0 || !grid.Row(grid.Count() - 1).Text().empty());
    });
    Ui::TButton& remove = page.Button(u"&Delete", [&grid] {
      const int index = grid.GetIndex();
      if (index < 0) return;
      if (grid.Count() == 1) {
        grid.Row(0).Cells = {{}, {}};
      } else {
        grid.DeleteRow(index);
        grid.SetIndex(std::min(index, grid.Count() - 1));
      }
    });
    remove.EnableWhen([&grid] {
      const int index = grid.GetIndex();
      return index > 0 || (index == 0 && !grid.Row(0).Text().empty());
    });
  });
}

}  // namespace

void NDocDocumenterFrame(TPageBuilder& page) {
  page.Name(u"Documenter");
  const TDocumenterView view = AddDocumenterControls(page);
  BindDocumenters(page, view);
  AddGridButtons(page, view.Grid, view.Lists);
}

void NDocOptionsFrame(TPageBuilder& page) {
  page.Name(u"NDoc");
  constexpr StringView Console = u"NDoc Console (NDocConsole.exe)|ndocconsole.exe";
  ToolLocations(page, u"NDoc location",
                {{u"NDoc 1.2", u"NDocLocation", Console}, {u"NDoc 1.3", u"NDoc13Location", Console}});
  page.Radios(u"Default NDoc version", u"DefaultNDocVer", {{u"NDoc 1.2", NDoc12}, {u"NDoc 1.3", NDoc13}});
}

}  // namespace Norvik::DotNetFrameWork
