#include "PlugIns/JavaPackage/Pages.h"

#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"

namespace Norvik::JavaPackage {
namespace {

/// The JDKs as the page edits them: copies, which reach the options only on OK.
struct TJDKCopies {
  std::vector<Ref<IJDKInfo>> Copies;
  int Current = -1;
  TStringList CompilerNames;
  /// While a JDK is being shown, its controls only follow it.
  bool Switching = false;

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

}  // namespace

void JDKOptFrame(TPageBuilder& page) {
  auto& options = page.Subject<TCZJDKOptions>();
  auto& state = page.State<TJDKCopies>();
  page.Name(options.GetOptionsName());

  page.Section(u"JDK configurations");
  Ui::TTable& jdks = page.List({}, {});
  jdks.Name = u"JDKs";
  Ui::TButton* addJDK = nullptr;
  Ui::TButton* deleteJDK = nullptr;
  page.Row([&] {
    addJDK = &page.Button(u"Add", [] {});
    addJDK->Name = u"AddJDK";
    addJDK->Hint = u"Add JDK";
    deleteJDK = &page.Button(u"Delete", [] {});
    deleteJDK->Name = u"DeleteJDK";
  });

  page.Section(u"Selected JDK config");
  Ui::TEdit& name = page.Text(u"Name :", {});
  Ui::TEdit& home = page.Folder(u"JDK home path :", {}, u"Select JDK Home Dir");
  CZJavaCompilerFactory().GetCompilerNames(state.CompilerNames);
  std::vector<Ui::TItem> compilers;
  for (int i = 0; i < state.CompilerNames.Count(); ++i) compilers.emplace_back(state.CompilerNames[i]);
  Ui::TChoice& compilerType = page.Choice(u"Compiler type :", {}, std::move(compilers));
  Ui::TCheck& isDefault = page.Check(u"Default JDK", {});

  page.Section(u"Selected JDK class paths");
  Ui::TTable& entries = page.List({}, {});
  entries.Name = u"ClassPath";
  Ui::TEdit& entry = page.Folder({}, {}, u"Select Class Directory");
  entry.Name = u"ClassPathEntry";
  Ui::TButton *addEntry = nullptr, *replaceEntry = nullptr, *deleteEntry = nullptr, *up = nullptr, *down = nullptr;
  page.Row([&] {
    addEntry = &page.Button(u"Add", [] {});
    addEntry->Name = u"AddEntry";
    replaceEntry = &page.Button(u"Replace", [] {});
    deleteEntry = &page.Button(u"Delete", [] {});
    deleteEntry->Name = u"DeleteEntry";
    up = &page.Button(u"Move up", [] {});
    down = &page.Button(u"Move down", [] {});
  });

  const auto show = [&] {
    state.Switching = true;
    state.Current = jdks.GetIndex();
    entries.Rows.clear();
    if (const IJDKInfo* jdk = state.CurrentJDK()) {
      name.SetText(jdk->Name);
      home.SetText(jdk->JDKDir);
      isDefault.SetChecked(jdk->IsDefault);
      for (const String& path : ClassPathEntries(jdk->ClassPath)) entries.AddRow({path});
      if (state.CompilerNames.IndexOf(jdk->CompilerType) >= 0) compilerType.SetText(jdk->CompilerType);
    } else {
      name.SetText({});
      home.SetText({});
    }
    state.Switching = false;
  };
  const auto storeEntries = [&] {
    if (IJDKInfo* jdk = state.CurrentJDK()) jdk->ClassPath = Join(Texts(entries), u";");
  };

  jdks.OnChange += [&, show] {
    if (jdks.GetIndex() != state.Current) show();
  };
  name.OnChange += [&] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) {
      jdk->Name = name.GetText();
      jdks.Cell(state.Current).Text = jdk->Name;
    }
  };
  home.OnChange += [&] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) jdk->JDKDir = home.GetText();
  };
  compilerType.OnChange += [&] {
    if (IJDKInfo* jdk = state.CurrentJDK(); jdk && !state.Switching) jdk->CompilerType = compilerType.GetText();
  };
  isDefault.OnChange += [&] {
    IJDKInfo* jdk = state.CurrentJDK();
    if (state.Switching || !jdk) return;
    if (isDefault.IsChecked()) {
      for (const Ref<IJDKInfo>& each : state.Copies) each->IsDefault = false;
      jdk->IsDefault = true;
    } else {
      jdk->IsDefault = false;
      state.Copies.front()->IsDefault = true;
    }
  };

  addJDK->OnClick += [&state, &jdks, &name, &home, &compilerType, &isDefault, show] {
    state.Copies.push_back(New<TJDKInfo>(u"", u"", u"", compilerType.GetText(), false));
    isDefault.SetChecked(false);
    jdks.AddRow({u""});
    jdks.SetIndex(jdks.Count() - 1);
    show();
    name.SetText(u"New JDK Definition");
    home.SetText({});
    name.Focus();
  };
  deleteJDK->OnClick += [&, show] {
    if (state.Current < 0) return;
    const int deleted = state.Current;
    state.Copies.erase(state.Copies.begin() + deleted);
    state.Current = -1;
    jdks.DeleteRow(deleted);
    jdks.SetIndex(jdks.Count() == 0 ? -1 : std::max(deleted - 1, 0));
    show();
  };

  entries.OnClick += [&] {
    if (entries.GetIndex() >= 0) entry.SetText(entries.Row(entries.GetIndex()).Text());
  };
  addEntry->OnClick += [&, storeEntries] {
    if (entry.GetText().empty()) return;
    entries.AddRow({entry.GetText()});
    entry.SetText({});
    storeEntries();
  };
  replaceEntry->OnClick += [&, storeEntries] {
    entries.Cell(entries.GetIndex()).Text = entry.GetText();
    storeEntries();
  };
  deleteEntry->OnClick += [&, storeEntries] {
    const int deleted = entries.GetIndex();
    entries.DeleteRow(deleted);
    entries.SetIndex(std::min(deleted, entries.Count() - 1));
    storeEntries();
  };
  const auto move = [&, storeEntries](int offset) {
    const int from = entries.GetIndex();
    entries.MoveRow(from, from + offset);
    entries.SetIndex(from + offset);
    storeEntries();
  };
  up->OnClick += [move] { move(-1); };
  down->OnClick += [move] { move(+1); };

  page.OnUpdate([&state, &entries, &entry, addEntry, replaceEntry, deleteEntry, up, down, deleteJDK] {
    const int selected = entries.GetIndex();
    const bool hasText = !entry.GetText().empty();
    addEntry->Enabled = hasText;
    replaceEntry->Enabled = hasText && selected >= 0;
    deleteEntry->Enabled = selected >= 0;
    up->Enabled = selected > 0;
    down->Enabled = selected >= 0 && selected < entries.Count() - 1;
    deleteJDK->Enabled = state.Current >= 0;
  });

  page.OnRead += [&, show] {
    state.Copies.clear();
    jdks.Rows.clear();
    for (int i = 0; i < options.getJDKCount(); ++i) {
      state.Copies.push_back(TJDKInfo::CopyOf(*options.getJDKInfo(i)));
      jdks.AddRow({state.Copies.back()->Name});
    }
    state.Current = -1;
    jdks.SetIndex(state.Copies.empty() ? -1 : 0);
    show();
  };
  page.OnWrite += [&] {
    options.Clear();
    for (const Ref<IJDKInfo>& jdk : state.Copies) options.AddJDK(jdk);
  };
}

}  // namespace Norvik::JavaPackage
