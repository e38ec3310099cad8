#include "PlugIns/JavaPackage/Pages.h"

#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"

namespace Norvik::JavaPackage {
namespace {

/// The JDKs as the page edits them: copies, which reach the options only on OK.
struct TJDKCopies {
  std::vector<Ref<IJDKInfo>> Copies;
  int Current{-1};
  TStringList CompilerNames;
  /// While a JDK is being shown, its controls only follow it.
  bool Switching{false};

  IJDKInfo* CurrentJDK() const { return Current >= 0 ? Copies[Current].Get() : nullptr; }
};

/// The pieces between ";", with the empty ones in between, but none after the last ";".
std::vector<String> ClassPathEntries(StringView classPath) {
  std::vector<String> entries = SplitAt(classPath, u';');
  if (!entries.empty() && entries.back().empty()) entries.pop_back();
  return entries;
}

std::vector<String> Texts(const Ui::TTable& table) {
  std::vector<String> texts;
  for (const Ui::TRow& row : table.Rows) texts.push_back(row.Text());
  return texts;
}

/// The list of JDKs, with its buttons.
struct TJDKList {
  Ui::TTable& List;
  Ui::TButton& Add;
  Ui::TButton& Delete;
};

/// What the page shows of the selected JDK.
struct TJDKFields {
  Ui::TEdit& Name;
  Ui::TEdit& Home;
  Ui::TChoice& CompilerType;
  Ui::TCheck& IsDefault;
};

/// The class path of the selected JDK: its entries, the line that edits one, and the buttons.
struct TClassPathEditor {
  Ui::TTable& Entries;
  Ui::TEdit& Entry;
  Ui::TButton& Add;
  Ui::TButton& Replace;
  Ui::TButton& Delete;
  Ui::TButton& Up;
  Ui::TButton& Down;
};

TJDKList AddJDKList(TPageBuilder& page) {
  page.Section(u"JDK configurations");
  Ui::TTable& jdks = page.List({}, {});
  jdks.Name = u"JDKs";
  Ui::TButton* add = nullptr;
  Ui::TButton* remove = nullptr;
  page.Row([&] {
    add = &page.Button(u"Add", [] {});
    add->Name = u"AddJDK";
    add->Hint = u"Add JDK";
    remove = &page.Button(u"Delete", [] {});
    remove->Name = u"DeleteJDK";
  });
  return {jdks, *add, *remove};
}

/// The compiler types are the names that the compiler factory knows.
TJDKFields AddJDKFields(TPageBuilder& page, TJDKCopies& state) {
  page.Section(u"Selected JDK config");
  Ui::TEdit& name = page.Text(u"Name :", {});
  Ui::TEdit& home = page.Folder(u"JDK home path :", {}, u"Select JDK Home Dir");
  CZJavaCompilerFactory().GetCompilerNames(state.CompilerNames);
  std::vector<Ui::TItem> compilers;
  for (int i = 0; i < state.CompilerNames.Count(); ++i) compilers.emplace_back(state.CompilerNames[i]);
  Ui::TChoice& compilerType = page.Choice(u"Compiler type :", {}, std::move(compilers));
  Ui::TCheck& isDefault = page.Check(u"Default JDK", {});
  return {name, home, compilerType, isDefault};
}

TClassPathEditor AddClassPathEditor(TPageBuilder& page) {
  page.Section(u"Selected JDK class paths");
  Ui::TTable& entries = page.List({}, {});
  entries.Name = u"ClassPath";
  Ui::TEdit& entry = page.Folder({}, {}, u"Select Class Directory");
  entry.Name = u"ClassPathEntry";
  Ui::TButton *add = nullptr, *replace = nullptr, *remove = nullptr, *up = nullptr, *down = nullptr;
  page.Row([&] {
    add = &page.Button(u"Add", [] {});
    add->Name = u"AddEntry";
    replace = &page.Button(u"Replace", [] {});
    remove = &page.Button(u"Delete", [] {});
    remove->Name = u"DeleteEntry";
    up = &page.Button(u"Move up", [] {});
    down = &page.Button(u"Move down", [] {});
  });
  return {entries, entry, *add, *replace, *remove, *up, *down};
}

/// Shows the JDK that the list selects, or empty fields for none. The controls only follow it meanwhile.
auto ShowTheSelectedJDK(TJDKCopies& state, TJDKList list, TJDKFields fields, TClassPathEditor classPath) {
  return [&state, list, fields, classPath] {
    state.Switching = true;
    state.Current = list.List.GetIndex();
    classPath.Entries.Rows.clear();
    if (const IJDKInfo* jdk = state.CurrentJDK()) {
      fields.Name.SetText(jdk->Name);
      fields.Home.SetText(jdk->JDKDir);
      fields.IsDefault.SetChecked(jdk->IsDefault);
      for (const String& path : ClassPathEntries(jdk->ClassPath)) classPath.Entries.AddRow({path});
      if (state.CompilerNames.IndexOf(jdk->CompilerType) >= 0) fields.CompilerType.SetText(jdk->CompilerType);
    } else {
      fields.Name.SetText({});
      fields.Home.SetText({});
    }
    state.Switching = false;
  };
}

/// What the user changes in the fields goes into the copy of the selected JDK. One JDK is always the default.
void EditTheSelectedJDK(TJDKCopies& state, TJDKList list, TJDKFields fields) {
  fields.Name.OnChange += [&state, list, fields] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) {
      jdk->Name = fields.Name.GetText();
      list.List.Cell(state.Current).Text = jdk->Name;
    }
  };
  fields.Home.OnChange += [&state, fields] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) jdk->JDKDir = fields.Home.GetText();
  };
  fields.CompilerType.OnChange += [&state, fields] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) jdk->CompilerType = fields.CompilerType.GetText();
  };
  fields.IsDefault.OnChange += [&state, fields] {
    IJDKInfo* jdk = state.CurrentJDK();
    if (state.Switching || !jdk) return;
    if (fields.IsDefault.IsChecked()) {
      for (const Ref<IJDKInfo>& each : state.Copies) each->IsDefault = false;
      jdk->IsDefault = true;
    } else {
      jdk->IsDefault = false;
      state.Copies.front()->IsDefault = true;
    }
  };
}

/// A new JDK takes the compiler type that is shown; after a delete, the one before it is selected.
void AddAndDeleteJDKs(TJDKCopies& state, TJDKList list, TJDKFields fields, const auto& show) {
  list.List.OnChange += [&state, list, show] {
    if (list.List.GetIndex() != state.Current) show();
  };
  list.Add.OnClick += [&state, list, fields, show] {
    state.Copies.push_back(New<TJDKInfo>(u"", u"", u"", fields.CompilerType.GetText(), false));
    fields.IsDefault.SetChecked(false);
    list.List.AddRow({u""});
    list.List.SetIndex(list.List.Count() - 1);
    show();
    fields.Name.SetText(u"New JDK Definition");
    fields.Home.SetText({});
    fields.Name.Focus();
  };
  list.Delete.OnClick += [&state, list, show] {
    if (state.Current < 0) return;
    const int deleted = state.Current;
    state.Copies.erase(state.Copies.begin() + deleted);
    state.Current = -1;
    list.List.DeleteRow(deleted);
    list.List.SetIndex(list.List.Count() == 0 ? -1 : std::max(deleted - 1, 0));
    show();
  };
}

/// Each change of the entries is written into the copy of the selected JDK at once.
void EditTheClassPath(TJDKCopies& state, TClassPathEditor editor) {
  Ui::TTable& entries = editor.Entries;
  Ui::TEdit& entry = editor.Entry;
  const auto storeEntries = [&state, &entries] {
    if (IJDKInfo* jdk = state.CurrentJDK()) jdk->ClassPath = Join(Texts(entries), u";");
  };
  entries.OnClick += [&entries, &entry] {
    if (entries.GetIndex() >= 0) entry.SetText(entries.Row(entries.GetIndex()).Text());
  };
  editor.Add.OnClick += [&entries, &entry, storeEntries] {
    if (entry.GetText().empty()) return;
    entries.AddRow({entry.GetText()});
    entry.SetText({});
    storeEntries();
  };
  editor.Replace.OnClick += [&entries, &entry, storeEntries] {
    entries.Cell(entries.GetIndex()).Text = entry.GetText();
    storeEntries();
  };
  editor.Delete.OnClick += [&entries, storeEntries] {
    const int deleted = entries.GetIndex();
    entries.DeleteRow(deleted);
    entries.SetIndex(std::min(deleted, entries.Count() - 1));
    storeEntries();
  };
  const auto move = [&entries, storeEntries](int offset) {
    const int from = entries.GetIndex();
    entries.MoveRow(from, from + offset);
    entries.SetIndex(from + offset);
    storeEntries();
  };
  editor.Up.OnClick += [move] { move(-1); };
  editor.Down.OnClick += [move] { move(+1); };
}

/// A button is enabled only where it has something to act on.
void EnableTheButtons(TPageBuilder& page, TJDKCopies& state, TJDKList list, TClassPathEditor editor) {
  page.OnUpdate([&state, list, editor] {
    const int selected = editor.Entries.GetIndex();
    const bool hasText = !editor.Entry.GetText().empty();
    editor.Add.Enabled = hasText;
    editor.Replace.Enabled = hasText && selected >= 0;
    editor.Delete.Enabled = selected >= 0;
    editor.Up.Enabled = selected > 0;
    editor.Down.Enabled = selected >= 0 && selected < editor.Entries.Count() - 1;
    list.Delete.Enabled = state.Current >= 0;
  });
}

/// The page edits copies of the options' JDKs, which replace them on OK.
void ReadAndWriteTheCopies(TPageBuilder& page, TCZJDKOptions& options, TJDKCopies& state, TJDKList list,
                           const auto& show) {
  page.OnRead += [&options, &state, list, show] {
    state.Copies.clear();
    list.List.Rows.clear();
    for (int i = 0; i < options.getJDKCount(); ++i) {
      state.Copies.push_back(TJDKInfo::CopyOf(*options.getJDKInfo(i)));
      list.List.AddRow({state.Copies.back()->Name});
    }
    state.Current = -1;
    list.List.SetIndex(state.Copies.empty() ? -1 : 0);
    show();
  };
  page.OnWrite += [&options, &state] {
    options.Clear();
    for (const Ref<IJDKInfo>& jdk : state.Copies) options.AddJDK(jdk);
  };
}

}  // namespace

void JDKOptFrame(TPageBuilder& page) {
  auto& options = page.Subject<TCZJDKOptions>();
  auto& state = page.State<TJDKCopies>();
  page.Name(options.GetOptionsName());

  const TJDKList list = AddJDKList(page);
  const TJDKFields fields = AddJDKFields(page, state);
  const TClassPathEditor classPath = AddClassPathEditor(page);
  const auto show = ShowTheSelectedJDK(state, list, fields, classPath);
  AddAndDeleteJDKs(state, list, fields, show);
  EditTheSelectedJDK(state, list, fields);
  EditTheClassPath(state, classPath);
  EnableTheButtons(page, state, list, classPath);
  ReadAndWriteTheCopies(page, options, state, list, show);
}

}  // namespace Norvik::JavaPackage
