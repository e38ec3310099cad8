/*
 * Lays out the editor pages of the disc actions and of the burner options. Most rows tie a control
 * to a property by its name, so those strings must match the properties of the page's subject. The
 * Files and options pages also hold tables that no property name covers: OnRead fills them from
 * the subject and OnWrite puts them back. On the options page each alias and its burner form one
 * line of text, which is taken apart again for editing and storing.
 */
#include "PlugIns/CDBurner2/Pages.h"

#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Forms/FileSelectionsForm.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/CDBurner2/CheckReadyAction.h"
#include "PlugIns/CDBurner2/ImageAction.h"
#include "PlugIns/CDBurner2/Options.h"

namespace Norvik::CDBurner2 {
namespace {

constexpr StringView IsoFiles = u"ISO Image Files (*.iso)|*.ISO|All Files (*.*)|*.*";
constexpr StringView BurnNote = u"Set up burner aliases in Tools | Options menu";
constexpr StringView OtherNote = u"Set up burner aliases in Tools->Options menu";

/// The aliases of the machine, in their stored order.
Ui::TChoice& BurnerChoice(TPageBuilder& page, StringView caption, StringView note) {
  // Without the options the list stays empty. Text and value are both the alias, so an action
  // refers to its recorder by alias and not by burner text.
  std::vector<Ui::TItem> aliases;
  if (const Ref<ICZCDOptions> options = CDOptions()) {
    for (const String& alias : options->BurnerAliases) aliases.emplace_back(alias, alias);
  }
  Ui::TChoice& choice = page.Choice(caption, u"CDBurner", std::move(aliases));
  page.Note(note);
  return choice;
}

Ui::TChoice& VerificationChoice(TPageBuilder& page) {
  using enum TIMAPI2BurnVerificationLevel;
  return page.Choice(u"Burn verification", u"BurnVerificationLevel",
                     {{u"None", None}, {u"Quick", Quick}, {u"Full", Full}});
}

void ImageSizeRow(TPageBuilder& page) {
  page.Row([&] {
    Ui::TCheck& fails = page.Check(u"Fail if image size greater than:", u"FailIfBigImage");
    // The limit can be typed only while the check is set, and runs from 1 to 10000.
    page.EnabledWhen(page.Number({}, u"MaxImageSize", 1, 10000), fails);
    page.Label(u"MB");
  });
}

/// The label and file systems of an image, on both pages that build one.
void ImageFileSystems(TPageBuilder& page) {
  page.Text(u"Volume label", u"VolumeLabel");
  page.Check(u"Joliet file system", u"JolietFS");
  page.Check(u"UDF file system", u"UDFFS");
}

/// How a burn writes the disc, on both pages that burn one.
void WriteChecks(TPageBuilder& page) {
  page.Check(u"Close disc (finalize)", u"CloseDisc");
  page.Check(u"Test write", u"TestWrite");
  page.Check(u"Eject after write", u"EjectAfter");
}

// The order here is the order on the page. Each text carries its own enum value, so moving a row
// does not change what a step means.
constexpr std::pair<StringView, TCheckDiscActionType> StepTexts[] = {
    {u"Nothing", TCheckDiscActionType::cdatNothing},
    {u"Eject disc", TCheckDiscActionType::cdatEject},
    {u"Load disc", TCheckDiscActionType::cdatLoad},
    {u"Pause 5 seconds", TCheckDiscActionType::cdatWait5sec},
    {u"Pause 10 seconds", TCheckDiscActionType::cdatWait10sec},
    {u"Pause 30 seconds", TCheckDiscActionType::cdatWait30sec},
    {u"Pause 60 seconds", TCheckDiscActionType::cdatWait60sec},
    {u"Check disc ready (10 sec timeout) - fail if not ready", TCheckDiscActionType::cdatCheckDiscReady_Fail},
    {u"Check disc ready (10 sec timeout) - continue if not ready", TCheckDiscActionType::cdatCheckDiscReady_NoFail},
};

/// The selections of the Files page while it is open.
struct TSelections {
  Forms::TFileSelectionList List;
};

void ShowSelections(Ui::TTable& table, const Forms::TFileSelectionList& list) {
  table.Rows.clear();
  for (const Forms::TFileSelection& selection : list)
    table.AddRow({selection.GetSelection() + u" -> " + selection.Destination});
}

/// One line of the options page: the alias, and its burner text in brackets.
String AliasLine(StringView alias, StringView burner) { return alias + u" [" + burner + u"]"; }

/// "Define Alias for CD Burner". Answers the line, or nothing when cancelled.
std::optional<String> DefineAlias(StringView alias, StringView burner) {
  // Serves both Add, with empty arguments, and Edit, with the parts of the chosen line.
  const auto form = New<Ui::TForm>();
  form->Caption = u"Define Alias for CD Burner";
  auto& burners = form->Add<Ui::TChoice>(u"Available CD/DVD Burners");
  std::vector<Ui::TItem> items;
  // A failed search is shown but does not end the dialog: when a line is edited, its own burner is
  // still offered below.
  try {
    for (const String& found : Recorders().ListBurners()) items.emplace_back(found);
  } catch (const std::exception& error) {
    Ui::ShowError(u"Error getting drive list : " + ExceptionMessage(error) + LineBreak +
                  u"Check that IMAPI2 is installed!");
  }
  // Worked out before the items are moved into the control, since the close check needs it later.
  const bool hasBurners = !items.empty() || !burner.empty();
  // A recorder that was not found this time is added all the same, so its alias can be renamed
  // without losing it.
  if (!burner.empty() && std::ranges::find(items, Ui::TItem(String(burner))) == items.end())
    items.emplace_back(String(burner));
  burners.SetItems(std::move(items));
  // Selects the burner being edited, otherwise the first one found, or nothing when there is none.
  burner.empty() ? burners.SetIndex(hasBurners ? 0 : -1) : burners.SetText(burner);
  auto& name = form->Add<Ui::TEdit>(u"Alias");
  name.SetText(alias);
  form->AddDialogButtons();
  // Only OK is checked, so Cancel closes with any input. A problem keeps the dialog open with what
  // was typed. The captured locals are alive because the form runs modally inside this function.
  form->OnCloseQuery += [&](Ui::TModalResult result, bool& canClose) {
    if (result != Ui::TModalResult::Ok) return;
    const String typed = name.GetText();
    StringView problem;
    // The first problem found is the one shown. Brackets are refused because they mark off the
    // burner in the line: an alias "A [1]" would make the split come too early.
    if (!hasBurners)
      problem = u"No CD Burners were found on this computer.";
    else if (typed.empty())
      problem = u"Please define an alias for the selected drive.";
    else if (Contains(typed, u"[") || Contains(typed, u"]"))
      problem = u"Please don't use the characters [ or ]";
    if (problem.empty()) return;
    Ui::ShowError(problem);
    canClose = false;
  };
  if (form->ShowModal() != Ui::TModalResult::Ok) return std::nullopt;
  return AliasLine(name.GetText(), burners.GetText());
}

}  // namespace

void BurnCDFrame(TPageBuilder& page) {
  page.Name(u"Burn CD/DVD");
  BurnerChoice(page, u"CD/DVD Burner", BurnNote);
  VerificationChoice(page);
  ImageFileSystems(page);
  WriteChecks(page);
  // Both radios are tied to one property and differ in the value they stand for, so choosing one
  // sets it to true and the other to false.
  page.Radio(u"ImportSession", {u"Import last session", true});
  page.Radio(u"ImportSession", {u"Do not import last session", false});
  page.File(u"Bootable image file", u"BootImage", {.Title = u"Bootable Image File"});
  ImageSizeRow(page);
  page.Check(u"Preserve file creation && modification DateTimes", u"PreserveFileDateTime");
}

void CreateISOFrame(TPageBuilder& page) {
  page.Name(u"Create ISO Image");
  const TBrowseOptions iso{.Filter = IsoFiles, .DefaultExt = u"iso", .Kind = Ui::TFileDialog::TKind::Save};
  page.File(u"ISO file", u"ISOFile", iso);
  ImageFileSystems(page);
  ImageSizeRow(page);
  page.File(u"Bootable image file", u"BootImage", iso);
  page.Check(u"Preserve file creation && modification DateTimes", u"PreserveFileDateTime");
}

void BurnISOFrame(TPageBuilder& page) {
  page.Name(u"Burn ISO Image");
  BurnerChoice(page, u"CD/DVD Burner", OtherNote).Hint = u"CD Burner Alias";
  page.File(u"ISO file", u"ISOFile", {.Filter = IsoFiles, .DefaultExt = u"iso"}).Hint =
      u"Select an ISO file to be burnt to CDR/RW";
  WriteChecks(page);
  VerificationChoice(page);
}

void CheckDiscFrame(TPageBuilder& page) {
  page.Name(u"Check Disc");
  Ui::TChoice& burner = BurnerChoice(page, u"CD/DVD Burner", OtherNote);
  // An alias that was since deleted gives way to the first one.
  page.OnRead += [&burner] {
    // An index below 0 means that the stored alias matches none of the items. With no aliases at
    // all, nothing is selected.
    if (burner.GetIndex() < 0 && !burner.Items().empty()) burner.SetIndex(0);
  };
  std::vector<Ui::TItem> steps;
  // Built once and given to each of the choices below.
  for (const auto& [text, step] : StepTexts) steps.emplace_back(String(text), step);
  // Properties and captions are matched by position, so both arrays need the same length and
  // order.
  constexpr StringView properties[] = {u"Action1", u"Action2", u"Action3", u"Action4",
                                       u"Action5", u"Action6", u"Action7", u"Action8"};
  constexpr StringView captions[] = {u"Action 1", u"Action 2", u"Action 3", u"Action 4",
                                     u"Action 5", u"Action 6", u"Action 7", u"Action 8"};
  for (size_t index = 0; index < std::size(properties); ++index) page.Choice(captions[index], properties[index], steps);
}

void EraseCDRWFrame(TPageBuilder& page) {
  page.Name(u"Erase CD-RW");
  BurnerChoice(page, u"CD/DVD Burner", OtherNote);
  page.Check(u"Quick erase", u"QuickErase");
}

void CDFileSelectionFrame(TPageBuilder& page) {
  page.Name(u"Files");
  // The handlers run after this function has returned, so they refer to state that the page holds
  // and not to a local variable.
  TSelections& selections = page.State<TSelections>();
  Ui::TTable& files = page.List({}, {});
  // Changes the page's copy only; the action's list is untouched until OnWrite. When the editor
  // answers false, the table stays as it is.
  const auto edit = [&selections, &files] {
    if (!Forms::EditFileSelections(selections.List)) return;
    ShowSelections(files, selections.List);
  };
  page.Button(u"Edit List", edit);
  files.OnDoubleClick += edit;
  page.Check(u"Fail if files or folders don't exist", u"FailIfFilesMissing");
  page.Check(u"Report each file or folder added", u"ReportFilesAdded");
  // The radio for true is kept, as the file set name below can be chosen only while it is on.
  Ui::TCheck& useSet = page.Radio(u"UseFileSet", {u"Use FileSet", true});
  page.Radio(u"UseFileSet", {u"Specify Files", false});
  // The blank first entry lets the name be left empty.
  std::vector<Ui::TItem> names{u""};
  for (const Ref<ICZFileSet>& fileSet : TCoreFileSets::DesignService()->GetFileSetList()) {
    names.emplace_back(fileSet->GetName());
  }
  page.EnabledWhen(page.Combo({}, u"FileSetName", std::move(names)), useSet);
  page.Check(u"Include Hidden Files and Directories", u"IncludeHiddenFiles");
  page.OnRead += [&page, &selections, &files] {
    // Reading replaces the page's copy as a whole, and the table is then rebuilt from it, so the
    // two stay in step.
    selections.List = Forms::TFileSelectionList(page.Subject<TCZCDImageAction>().FileListStr);
    ShowSelections(files, selections.List);
  };
  page.OnWrite += [&page, &selections] {
    TStringList& stored = page.Subject<TCZCDImageAction>().FileListStr;
    const TStringList lines = selections.List.SaveSelections();
    // The stored lines go through the same parse and save before they are compared. Lines that
    // differ only in how they are written thus count as equal, and the action's list keeps its own
    // form.
    if (lines != Forms::TFileSelectionList(stored).SaveSelections()) stored = lines;
  };
}

void CDOptionsFrame(TPageBuilder& page) {
  page.Name(u"CD/DVD Burning");
  page.Section(u"CD/DVD Burning Options");
  page.Check(u"Capture all debug messages", u"CaptureAllDebugMsgs");
  Ui::TTable& aliases = page.List(u"Defined CD/DVD Burner Aliases", {});
  page.Row([&] {
    page.Button(u"Add",
                [&aliases] {
                  // A cancelled dialog answers nothing, and no row is added.
                  if (const std::optional<String> line = DefineAlias({}, {})) aliases.AddRow({*line});
                })
        .Hint = u"Add CD Burner alias";
    Ui::TButton& edit = page.Button(u"Edit", [&aliases] {
      // The button is enabled only while a row is selected, so the index is not negative here.
      const int index = aliases.GetIndex();
      const String line = aliases.Cell(index).Text;
      // In "Main [sr0 DVD]" the bracket is at 5 and the size is 14. The alias is the first 5
      // characters without the trailing blank, "Main", and the burner is the 14 - 5 - 2 = 7
      // characters from 6, "sr0 DVD".
      const size_t open = line.find(u'[');
      const String alias = TrimRight(line.substr(0, open));
      const String burner = line.substr(open + 1, line.size() - open - 2);
      // The line is replaced in its place, so the order of the aliases stays the same.
      if (const std::optional<String> changed = DefineAlias(alias, burner)) aliases.Cell(index).Text = *changed;
    });
    edit.Hint = u"Edit Selected Alias";
    Ui::TButton& remove = page.Button(u"Delete", [&aliases] { aliases.DeleteSelected(); });
    remove.Hint = u"Delete Alias";
    // Asked through a function, since it depends on the table's selection and not on a check.
    page.EnabledWhen(edit, [&aliases] { return aliases.GetIndex() >= 0; });
    page.EnabledWhen(remove, [&aliases] { return aliases.GetIndex() >= 0; });
  });
  page.Row([&] {
    page.Number(u"Default Maximum Image Size", u"DefaultMaxImageSize", 1, 10000);
    page.Label(u"MB");
  });
  page.OnRead += [&page, &aliases] {
    const TCZCDOptions& options = page.Subject<TCZCDOptions>();
    aliases.Rows.clear();
    // Stops at the shorter list, so an entry without its partner is not shown.
    for (int index = 0; index < options.BurnerAliases.Count() && index < options.BurnerList.Count(); ++index) {
      aliases.AddRow({AliasLine(options.BurnerAliases[index], options.BurnerList[index])});
    }
  };
  page.OnWrite += [&page, &aliases] {
    TStringList names, burners;
    // Each row adds to both lists or to neither, which keeps entry i of one matched to entry i of
    // the other.
    for (const Ui::TRow& row : aliases.Rows) {
      const String& line = row.Text();
      // Here the blank belongs to the separator: in "Main [sr0 DVD]" it is at 4, so the alias is
      // "Main" without trimming and the burner is the 14 - 4 - 3 = 7 characters from 6.
      const size_t open = line.find(u" [");
      // A line without both the separator and the closing bracket is left out.
      if (open == String::npos || !line.ends_with(u']')) continue;
      names.Add(line.substr(0, open));
      burners.Add(line.substr(open + 2, line.size() - open - 3));
    }
    TCZCDOptions& options = page.Subject<TCZCDOptions>();
    // Each list is assigned only when it differs, so writing an unchanged page leaves the options
    // untouched.
    if (names != options.BurnerAliases) options.BurnerAliases = names;
    if (burners != options.BurnerList) options.BurnerList = burners;
  };
}

}  // namespace Norvik::CDBurner2
