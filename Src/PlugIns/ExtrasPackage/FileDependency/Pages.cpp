/*
 * Builds the two pages on which a file dependency action is edited: the files to check, and the
 * date to compare them with. Most controls are bound to a property by its name. The match mode is
 * instead spread over two groups of radio buttons, which BindMatchMode translates in both
 * directions. The last run passes through a TLastRun that the buttons, the label and the read and
 * write handlers of the date page share.
 */
#include "PlugIns/ExtrasPackage/Pages.h"

#include "Core/Pages/DesignUtils.h"
#include "PlugIns/ExtrasPackage/FileDependency/FileDependencyAction.h"

namespace Norvik::ExtrasPackage {
namespace {

using enum TDateMatchMode;

constexpr StringView AnyFile = u"All Files (*.*)|*.*";

/// The date page's own copy of the last run, which writing the page stores.
struct TLastRun {
  // This start value lasts until the page is read, when KeepTheLastRun replaces it with the date
  // of the action.
  TDateTime Value{DateEpoch};
};

/// The three sources of the comparison date, each a radio button with the controls that it enables.
struct TStaticDate {
  // BindMatchMode and EnableByTheSource both work on this button; the first stores dmStatic when
  // it is checked.
  Ui::TCheck& Radio;
  Ui::TEdit& Date;
  Ui::TEdit& Time;
};

struct TLastRunDate {
  Ui::TCheck& Radio;
  // Its caption is set by KeepTheLastRun from the page's copy, not from the action.
  Ui::TLabel& Shown;
  Ui::TButton& Reset;
  Ui::TButton& SetNow;
};

struct TDateFromFiles {
  Ui::TCheck& Radio;
  Ui::TEdit& Selection;
  // These two form a group of their own, apart from the three sources, and count only while Radio
  // is checked.
  Ui::TCheck& Oldest;
  Ui::TCheck& Newest;
  Ui::TCheck& Recurse;
};

// Both edits are bound to StaticDate, one for its date and one for its time of day.
TStaticDate AddStaticDate(TPageBuilder& page) {
  Ui::TCheck& isStatic = page.Radio({}, u"Use specific date:");
  Ui::TEdit *date = nullptr, *time = nullptr;
  // The callback fills the pointers, and they are dereferenced after Row returns, so Row has to
  // run it at once.
  page.Row([&] {
    date = &page.Date({}, u"StaticDate");
    time = &page.Time({}, u"StaticDate");
  });
  return {isStatic, *date, *time};
}

/// The buttons change the page's copy of the last run.
TLastRunDate AddLastRunDate(TPageBuilder& page, Ui::TCheck& isStatic) {
  Ui::TCheck& isLastRun = page.Radio({}, u"Use date and time that action was last executed");
  // All the sources join the group of the static button, which is why AddStaticDate has to come
  // first.
  isLastRun.JoinRadios(isStatic);
  // KeepTheLastRun asks for the same state type, and so reads and stores the value that these
  // buttons change.
  TLastRun& lastRun = page.State<TLastRun>();
  Ui::TLabel* shown = nullptr;
  Ui::TButton *reset = nullptr, *setNow = nullptr;
  page.Row([&] {
    shown = &page.Label({});
    // Going back to 2005-01-01 makes files changed since then count as newer at the next run in
    // dmLastRun.
    reset = &page.Button(u"Reset", [&lastRun] { lastRun.Value = DateEpoch; });
    setNow = &page.Button(u"Set to current date and time", [&lastRun] { lastRun.Value = Now(); });
  });
  return {isLastRun, *shown, *reset, *setNow};
}

/// The oldest file of the selection is the one chosen at first.
TDateFromFiles AddDateFromFiles(TPageBuilder& page, Ui::TCheck& isStatic) {
  Ui::TCheck& isFromFiles = page.Radio({}, u"Use date from file, filespec or directory:");
  isFromFiles.JoinRadios(isStatic);
  Ui::TEdit& selection = page.File({}, u"DateFileFolderPath", {.Filter = AnyFile});
  selection.Children().front()->Hint = u"Select File for date comparison";
  page.Note(u"(Use wildcards - ie *.exe - to select multiple files)");
  Ui::TCheck& isOldest = page.Radio({}, u"Use date of oldest file from selection");
  Ui::TCheck& isNewest = page.Radio({}, u"Use date of newest file from selection");
  isNewest.JoinRadios(isOldest);
  isOldest.SetChecked(true);
  Ui::TCheck& recurse = page.Check(u"Recurse into subdirectories", u"DateFolderRecurse");
  return {isFromFiles, selection, isOldest, isNewest, recurse};
}

/// `MatchMode` is which radio button is checked, and for the files which of the oldest and the newest.
void BindMatchMode(TPageBuilder& page, Ui::TCheck& isStatic, Ui::TCheck& isLastRun, TDateFromFiles files) {
  page.Bind({u"MatchMode",
             [&isStatic, &isLastRun, files](const Variant& stored) {
               // A stored value other than dmStatic or dmLastRun selects the files, so both file
               // modes check the same source button.
               const auto mode = static_cast<TDateMatchMode>(stored.AsInteger());
               (mode == dmStatic ? isStatic : mode == dmLastRun ? isLastRun : files.Radio).SetChecked(true);
               // The oldest needs no line of its own, since AddDateFromFiles has already checked
               // that button.
               if (mode == dmFileFolderNewest) files.Newest.SetChecked(true);
             },
             [&isStatic, &isLastRun, files](const Variant& stored) -> std::optional<Variant> {
               if (isStatic.IsChecked()) return int32_t(dmStatic);
               if (isLastRun.IsChecked()) return int32_t(dmLastRun);
               if (files.Radio.IsChecked())
                 return int32_t(files.Oldest.IsChecked() ? dmFileFolderOldest : dmFileFolderNewest);
               // With no source checked, the stored mode is kept as it is.
               return stored;
             },
             [](const Variant& stored) { return Variant(int32_t((stored.AsInteger() + 1) % 4)); }});
}

// These options apply whichever source is chosen, so EnableByTheSource leaves them alone.
void AddDateOptions(TPageBuilder& page) {
  page.Section(u"Options");
  page.Row([&] {
    page.Check(u"Ignore files/folders with dates less than", u"AllowTolerance");
    Ui::TNumber& length = page.Number({}, u"ToleranceLength", 0, 100);
    Ui::TLabel& unit = page.Label({});
    // The unit follows the number as it is edited: "minute" for 1, "minutes" for 0 or 5.
    page.OnUpdate([&unit, &length] {
      unit.Caption = length.GetValue() == 1 ? u"minute after the specified date" : u"minutes after the specified date";
    });
  });
  page.Row([&] {
    page.Check(u"Override and always execute if variable is true:", u"AllowOverride");
    page.Variable({}, u"OverrideVariable", {});
  });
  page.Check(u"Always execute if file(s) not found", u"ExecuteOnFileNotFound");
}

/// The last run is no property: the page reads it from the action and stores it there on OK.
void KeepTheLastRun(TPageBuilder& page, Ui::TLabel& shown) {
  TLastRun& lastRun = page.State<TLastRun>();
  // Loading and storing an unchanged date writes nothing, because SetLastRunDateTime compares
  // first.
  page.OnRead += [&page, &lastRun] { lastRun.Value = page.Subject<TFileDependencyAction>().GetLastRunDateTime(); };
  page.OnWrite += [&page, &lastRun] { page.Subject<TFileDependencyAction>().SetLastRunDateTime(lastRun.Value); };
  // The label is worked out anew at an update, so it shows a date that a button has just set
  // before it is stored.
  page.OnUpdate([&shown, &lastRun] { shown.Caption = u"(Currently " + DateTimeToStr(lastRun.Value) + u")"; });
}

/// Only the controls of the checked source are enabled.
void EnableByTheSource(TPageBuilder& page, TStaticDate fixed, TLastRunDate lastRun, TDateFromFiles files) {
  using TControls = std::initializer_list<Ui::TControl*>;
  // The radio buttons themselves are not in these lists, so another source can still be chosen.
  for (Ui::TControl* control : TControls{&fixed.Date, &fixed.Time}) page.EnabledWhen(*control, fixed.Radio);
  for (Ui::TControl* control : TControls{&lastRun.Shown, &lastRun.Reset, &lastRun.SetNow})
    page.EnabledWhen(*control, lastRun.Radio);
  for (Ui::TControl* control : TControls{&files.Selection, &files.Oldest, &files.Newest, &files.Recurse})
    page.EnabledWhen(*control, files.Radio);
}

}  // namespace

void DependencyFileFrame(TPageBuilder& page) {
  page.Name(u"Files to check");
  page.Section(u"Files and folders to check");
  Ui::TEdit& names = page.Lines({}, u"FileNames");
  page.Note(u"(Put each name on a new line. Names can be files or folders, and file names\r\ncan include wildcards.)");
  page.Button(u"Add...", [&page, &names] {
    String chosen;
    // A cancelled dialog leaves the list as it was.
    if (!TUIFunctions::ActionBrowseForFile(page.Action(), {}, chosen, AnyFile, u"Add New File")) return;
    String text = names.GetText();
    // A break is added only where the text lacks one at its end, so "a.txt" and a chosen "b.txt"
    // become two lines without a blank one between them.
    if (!text.empty() && !text.ends_with(LineBreak)) text += LineBreak;
    names.Type(text + chosen);
  });

  page.Section(u"Behaviour");
  // Two buttons over one Boolean property: the first stands for true, the second for false.
  page.Radio(u"Fail", {u"Action fails if no files or folders are newer than the specified date", true});
  page.Radio(u"Fail", {u"Don't execute child actions if no files or folders are newer than the specified date", false});
  page.Section(u"Options");
  page.Check(u"Recurse into subdirectories", u"RecurseFolders");
  page.Check(u"Log the names of files which are newer than the specified date/time", u"LogMatches");
  page.Check(u"Fail if one or more files do not exist", u"FailIfFilesNonExistent");
}

void DependencyDateFrame(TPageBuilder& page) {
  page.Name(u"Date to compare");
  page.Section(u"Date to compare");
  const TStaticDate fixed = AddStaticDate(page);
  const TLastRunDate lastRun = AddLastRunDate(page, fixed.Radio);
  const TDateFromFiles files = AddDateFromFiles(page, fixed.Radio);
  // Binding needs the buttons of all the sources, so it follows the three calls that create them.
  BindMatchMode(page, fixed.Radio, lastRun.Radio, files);
  AddDateOptions(page);
  KeepTheLastRun(page, lastRun.Shown);
  EnableByTheSource(page, fixed, lastRun, files);
}

}  // namespace Norvik::ExtrasPackage
