/*
 * Builds the file selection dialog and keeps its table in step with FList, the form's own list of
 * entries. New entries from the shell list or the edit fields go through AddEntry, which puts them
 * in both the list and the table, while Load replaces the list and redraws. A row holds no index
 * into FList: its selection text and its destination together find the entry again. Choosing a
 * folder, a shell item or a row fills the fields, and EnableActions derives from the fields, the
 * focus and the selected rows which buttons apply.
 */
#include "Forms/FileSelectionsForm.h"

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Forms {
namespace {

using namespace Ui;

constexpr StringView SettingsKey = u"\\Software\\Norvik\\Corzelle\\8.0\\Options\\CDBurner";
constexpr StringView LastPath = u"LastPath";
constexpr StringView ListFilter = u"Text (*.txt)|*.txt";
// Positions of the cells in a row as RowFor lays them out. These two cells are the key for looking
// up a row's entry, so a change to the order there must be made here and in the column headings
// too.
constexpr int SelectionColumn = 2, DestinationColumn = 3;
constexpr int64_t Kilobyte = 1024;

// Name is the hint and menu text, and also the control name by which SetView finds the buttons.
// Symbol is the caption on the tool bar.
struct TViewAction {
  TFiles::TView View;
  StringView Name;
  StringView Symbol;
};
constexpr TViewAction ViewActions[] = {{TFiles::TView::Icons, u"Icon View", u"\u25A3"},
                                       {TFiles::TView::SmallIcons, u"Small Icon View", u"\u25A6"},
                                       {TFiles::TView::List, u"List View", u"\u25A5"},
                                       {TFiles::TView::Report, u"Report View", u"\u25A4"}};

String AsDestination(StringView path) { return ReplaceAll(path, u"/", u"\\"); }

// A file whose status can't be found gets the size of a default TFileStatus, so a vanished file
// does not stop an entry from being made.
int64_t SizeOf(StringView file) { return Os::FindFileStatus(file).value_or(Os::TFileStatus()).Size; }

// A directory becomes a recursive folder entry whose destination repeats its own path. A file
// keeps the default destination, the root. A directory with the extension .zip is treated as a
// file.
TFileSelection EntryForShellItem(const String& path) {
  if (Os::DirectoryExists(path) && !SameText(Os::ExtractFileExt(path), u".zip")) {
    return {.Path = path, .IsFolder = true, .Recurse = true, .Destination = AsDestination(path)};
  }
  // Rounds up to whole kilobytes: 1 byte gives (1 + 1023) / 1024 = 1 KB, and 1025 bytes give 2 KB.
  return {.Path = path, .Size = IntToStr((SizeOf(path) + Kilobyte - 1) / Kilobyte) + u" KB"};
}

// The first cell has no text, since the icon tells folders from files. Recurse stays blank for a
// file, where it has no meaning.
TRow RowFor(const TFileSelection& entry) {
  const String recurse = !entry.IsFolder ? u"" : entry.Recurse ? u"Yes" : u"No";
  return {{{}, {recurse}, {entry.GetSelection()}, {entry.Destination}, {entry.Size}},
          entry.IsFolder ? TIcon::Folder : TIcon::File};
}

// Returns the message to show, or nothing for a valid destination. An empty text fails the first
// test. The views are of literals, so they stay valid after the return.
std::optional<StringView> FaultOfDestination(StringView destination) {
  if (!destination.starts_with(u'\\')) return u"The destination must start with a \"\\\"";
  if (destination.find_first_of(u"/:*?\"<>|") == StringView::npos) return std::nullopt;
  return u"The destination directory can't contain the following characters:  / : * ? \" < > |";
}

}  // namespace

TFileSelectionsForm::TFileSelectionsForm() {
  Caption = u"File Selection";
  AddToolBar();
  AddBrowser();
  AddFields();
  AddTable();
  AddDialogButtons();
  // Comes after the tool bar and the browser are built, because it uses FShell and marks the
  // buttons that they create.
  SetView(TFiles::TView::List);

  OnUpdate += [this] { EnableActions(); };
  // The list is shown here and not in the constructor, because Initialise fills FList between the
  // two.
  OnShow += [this] {
    if (const auto last = Os::TRegistry(Os::TRootKey::CurrentUser).Find(SettingsKey, LastPath))
      FTree->SetFolder(last->Text);
    ShowList();
  };
  // The folder is remembered on OK alone, so cancelling leaves the stored one as it was.
  OnCloseQuery += [this](TModalResult result, bool&) {
    if (result != TModalResult::Ok) return;
    Os::TRegistry(Os::TRootKey::CurrentUser).Write(SettingsKey, LastPath, Os::TRegistryValue(FTree->GetFolder()));
  };
}

void TFileSelectionsForm::AddToolBar() {
  TGroup& bar = AddRow();
  AddButton(bar, u"Load Selection from File", [this] { Load(); });
  FSave = &AddButton(bar, u"Save Selection to File", [this] { Save(); });
  for (const TViewAction& action : ViewActions) {
    // Capturing the action by reference is sound because ViewActions has static storage and
    // outlives the buttons.
    TButton& button = AddButton(bar, action.Symbol, [this, &action] { SetView(action.View); });
    button.Name = button.Hint = action.Name;
  }
}

void TFileSelectionsForm::AddBrowser() {
  TGroup& browser = AddRow();
  FTree = &browser.Add<TFiles>({}, TFiles::TStyle::Tree);
  FShell = &browser.Add<TFiles>({}, TFiles::TStyle::List);
  FTree->Name = u"ShellTree";
  FShell->Name = u"ShellList";
  FShell->MultiSelect = true;
  FTree->Link(*FShell);
  FTree->OnClick += [this] { FillFromTree(); };
  FShell->OnClick += [this] { FillFromShellItem(); };

  TButton& menu = FShell->AddMenu(u"View");
  for (const TViewAction& action : ViewActions) {
    menu.AddItem(action.Name, [this, &action] { SetView(action.View); }).Name = action.Name;
  }

  TCheck& showHidden = Add<TCheck>(u"Show Hidden Files and Directories");
  // Nothing else sets ShowHidden on the two views, so the handler is attached before the box is
  // first checked.
  showHidden.OnChange += [this, &showHidden] { FTree->ShowHidden = FShell->ShowHidden = showHidden.IsChecked(); };
  showHidden.SetChecked(true);
}

void TFileSelectionsForm::AddFields() {
  FPath = &Add<TEdit>(u"File/folder:");
  TGroup& pattern = AddRow();
  FPattern = &pattern.Add<TEdit>(u"File spec:");
  FRecurse = &pattern.Add<TCheck>(u"Recurse");
  FIsRegExpr = &pattern.Add<TCheck>(u"Regular Expression");
  FDestination = &Add<TEdit>(u"Destination:");

  TGroup& actions = AddRow();
  // The focus decides what is added: the selected shell items while the shell list has it,
  // otherwise the one entry that the fields describe.
  FAdd = &AddButton(actions, u"Add Selected File(s)", [this] {
    if (FShell->IsFocused()) return AddShellItems();
    if (const auto entry = EntryFromFields()) AddEntry(*entry);
  });
  FRemove = &AddButton(actions, u"Remove Selected File(s)", [this] { RemoveEntries(); });
  FUpdate = &AddButton(actions, u"Update File/Folder", [this] { UpdateEntry(); });
}

void TFileSelectionsForm::AddTable() {
  FTable = &Add<TTable>();
  FTable->Name = u"Selections";
  FTable->Columns = {{u"Type"}, {u"Recurse"}, {u"File/Folder"}, {u"Destination"}};
  FTable->MultiSelect = true;
  FTable->OnChange += [this] { FillFromRow(); };
  FTable->OnClick += [this] { FillFromRow(); };
  // Drops from controls other than the shell list are ignored.
  FTable->OnDrop += [this](TControl& source) {
    if (&source == FShell) AddShellItems();
  };
}

// Rebuilds all rows from FList. Entries without a text and repeats of an earlier entry get no row,
// so a row's index may differ from its entry's index in the list.
void TFileSelectionsForm::ShowList() {
  FTable->Rows.clear();
  std::unordered_set<String> shown;
  for (const TFileSelection& entry : FList) {
    const String text = entry.GetSelection();
    // The line break keeps the two texts apart in the key; without it, "ab" with "c" would equal
    // "a" with "bc".
    if (!text.empty() && shown.insert(text + LineBreak + entry.Destination).second)
      FTable->Rows.push_back(RowFor(entry));
  }
  if (FTable->Count() > 0) FTable->SetIndex(0);
}

void TFileSelectionsForm::SetView(TFiles::TView view) {
  FShell->View = view;
  // A tool bar button and a menu item share each action's name, so one pass marks both. Any other
  // control given such a name must also be a TButton, or the cast throws.
  ForEach([&](TControl& control) {
    const auto* action = std::ranges::find(ViewActions, control.Name, &TViewAction::Name);
    if (action == std::end(ViewActions)) return;
    auto& button = dynamic_cast<TButton&>(control);
    button.IsToggle = true;
    button.Down = action->View == view;
  });
}

void TFileSelectionsForm::FillFromTree() {
  FPath->SetText(FTree->GetFolder());
  // The enabled state of the pattern box is what EntryFromFields reads as IsFolder, so this makes
  // the fields describe a folder.
  FPattern->Enabled = true;
  FPattern->SetText(u"*.*");
  FDestination->SetText(u"\\");
  // Reset after the texts are set, so that filling the fields does not count as an edit by the
  // user.
  FPath->Edited = FPattern->Edited = FDestination->Edited = false;
}

void TFileSelectionsForm::FillFromShellItem() {
  if (!FShell->Selection().empty()) Fill(EntryForShellItem(FShell->Selection().front()));
}

void TFileSelectionsForm::FillFromRow() {
  if (FTable->GetIndex() < 0) return;
  const TRow& row = FTable->Row(FTable->GetIndex());
  // Looked up by text, not by index. Code that changes an entry's selection text or destination
  // must therefore renew its row as well, or the assertion below fails.
  const TFileSelection* entry = FList.FindSelection(row.Text(SelectionColumn), row.Text(DestinationColumn));
  Assert(entry != nullptr, u"A row has no selection");
  Fill(*entry);
}

// Takes a copy because GetRegExprPattern may store a default pattern in the entry, which must not
// reach the one in FList.
void TFileSelectionsForm::Fill(TFileSelection entry) {
  FPath->SetText(entry.Path);
  FPattern->SetText(entry.GetRegExprPattern());
  FDestination->SetText(entry.Destination);
  FRecurse->SetChecked(entry.Recurse);
  FIsRegExpr->SetChecked(entry.IsRegExpr);
  // A file has no pattern or recursion. EntryFromFields relies on this too, since it takes
  // IsFolder from the pattern box.
  FPattern->Enabled = FRecurse->Enabled = FIsRegExpr->Enabled = entry.IsFolder;
  MarkFieldsUnchanged();
}

// Sets the state that EnableActions compares with. The check boxes are remembered by value, while
// the edits carry their own Edited flag.
void TFileSelectionsForm::MarkFieldsUnchanged() {
  FPath->Edited = FPattern->Edited = FDestination->Edited = false;
  FOriginalChecks = {FRecurse->IsChecked(), FIsRegExpr->IsChecked()};
}

void TFileSelectionsForm::EnableActions() {
  const String text = GenerateSelectionString(FPath->GetText(), FPattern->GetText());
  const std::vector<int> selection = FTable->GetSelection();
  const bool hasPath = !FPath->GetText().empty();
  // True when the path and pattern in the fields give the text of the first selected row. Retyping
  // the path makes it false, which turns Remove off.
  const bool showsSelectedRow = !selection.empty() && FTable->Row(selection[0]).Text(SelectionColumn) == text;
  const bool checksChanged = FOriginalChecks != std::pair(FRecurse->IsChecked(), FIsRegExpr->IsChecked());
  // A changed check box counts only while the fields show the selected row, but an edited text
  // counts in any case.
  const bool isChanged =
      FPath->Edited || FPattern->Edited || FDestination->Edited || (showsSelectedRow && checksChanged);

  FAdd->Enabled = hasPath && !FTable->IsFocused() && !FList.DoesSelectionExist(text, FDestination->GetText());
  FUpdate->Enabled = hasPath && !FShell->IsFocused() && selection.size() == 1 && isChanged;
  FRemove->Enabled = !FShell->IsFocused() && showsSelectedRow;
  FSave->Enabled = FList.GetSelectionCount() > 0;
}

void TFileSelectionsForm::AddShellItems() {
  for (const String& path : FShell->Selection()) {
    const TFileSelection entry = EntryForShellItem(path);
    // Ctrl adds the files in a folder one by one instead of the folder as a single entry. Files
    // are added as usual with or without it.
    entry.IsFolder&& Modifiers.Contains(TModifier::Ctrl) ? AddFilesOf(path) : AddEntry(entry);
  }
}

void TFileSelectionsForm::AddFilesOf(StringView folder) {
  // Shift together with Ctrl leaves out the files in subfolders.
  const TRecursion recursion = Modifiers.Contains(TModifier::Shift) ? TRecursion::No : TRecursion::Yes;
  TStringList files;
  TFileSelection::ProcessFolder(files, folder, THiddenFiles::Include, TPatternKind::Mask, recursion, u"*.*");
  for (const String& file : files) {
    AddEntry({.Path = file,
              .Size = IntToStr(SizeOf(file) / Kilobyte) + u"KB",
              .Destination = AsDestination(Os::ExtractFilePath(file))});
  }
}

// Entries without a path and those already in the list are passed over silently, so a folder can
// be dropped again to pick up just its new files.
void TFileSelectionsForm::AddEntry(const TFileSelection& entry) {
  if (entry.Path.empty() || FList.DoesSelectionExist(entry.GetSelection(), entry.Destination)) return;
  // The reference from AddSelection is used at once, as it would not survive the next addition.
  FTable->Rows.push_back(RowFor(FList.AddSelection(entry)));
  FTable->SetIndex(FTable->Count() - 1);
}

std::optional<TFileSelection> TFileSelectionsForm::EntryFromFields() {
  // Written to the field and not just to the entry, so the user sees which destination was used.
  if (FDestination->GetText().empty()) FDestination->SetText(u"\\");
  if (const auto fault = FaultOfDestination(FDestination->GetText())) {
    ShowError(u"Unable to add/modify selection: \r\n\r\n" + *fault);
    return std::nullopt;
  }
  return TFileSelection{.Path = FPath->GetText(),
                        .IsFolder = FPattern->Enabled,
                        .Recurse = FRecurse->IsChecked(),
                        .RegExprPattern = FPattern->GetText(),
                        .IsRegExpr = FIsRegExpr->IsChecked(),
                        .Destination = FDestination->GetText()};
}

// Changes the entry in place, so it keeps its position in both the list and the table. An invalid
// destination leaves both untouched.
void TFileSelectionsForm::UpdateEntry() {
  const std::optional<TFileSelection> changed = EntryFromFields();
  if (!changed || FTable->GetSelection().size() != 1) return;
  TRow& row = FTable->Row(FTable->GetIndex());
  TFileSelection* entry = FList.FindSelection(row.Text(SelectionColumn), row.Text(DestinationColumn));
  if (!entry) return;
  *entry = *changed;
  row = RowFor(*entry);
  // RowFor made a new row, so the selection has to be put back for Update and Remove to stay
  // available.
  row.Selected = true;
  MarkFieldsUnchanged();
}

void TFileSelectionsForm::RemoveEntries() {
  // Only FList shrinks in this loop. The rows stay as they are until ShowList, so iterating over
  // them is sound.
  for (const TRow& row : FTable->Rows) {
    if (row.Selected) FList.DeleteSelection(row.Text(SelectionColumn), row.Text(DestinationColumn));
  }
  // Not just the other rows: a loaded list may hold an entry twice, and the second must not stay unseen.
  ShowList();
}

void TFileSelectionsForm::Load() {
  const auto fileName = ChooseFile({.Filter = String(ListFilter)});
  if (!fileName) return;
  try {
    // FList is assigned after the whole file has been read, so a failed load keeps the current
    // entries.
    FList = TFileSelectionList::FromFile(*fileName);
  } catch (const Exception& error) {
    return ShowError(u"Error loading selections: " + error.Message());
  }
  ShowList();
  ShowInformation(u"Selections Loaded.");
}

void TFileSelectionsForm::Save() {
  const auto fileName = ChooseFile({.Kind = TFileDialog::TKind::Save,
                                    .Filter = String(ListFilter),
                                    .DefaultExt = u"*.txt",
                                    .Options = {TOpenOption::OverwritePrompt}});
  if (!fileName) return;
  // A name chosen in the dialog holds no reference to judge.
  FList.SaveSelectionsToFile(
      Os::GuardDestination(Core::TExpressionExpander::AsItStands(*fileName), Os::TGuardedOperation::Write));
  ShowInformation(u"Selections Saved.");
}

// The form works on a clone, so on any result but OK the caller's list is unchanged.
bool EditFileSelections(TFileSelectionList& list) {
  const auto form = New<TFileSelectionsForm>();
  form->Initialise(list);
  if (form->ShowModal() != TModalResult::Ok) return false;
  list = form->GetFileSelections();
  return true;
}

}  // namespace Norvik::Forms
