#include "PlugIns/ExtrasPackage/Pages.h"

#include "Core/Pages/DesignUtils.h"
#include "PlugIns/ExtrasPackage/FileDependency/FileDependencyAction.h"

namespace Norvik::ExtrasPackage {
namespace {

using enum TDateMatchMode;

constexpr StringView AnyFile = u"All Files (*.*)|*.*";

/// The date page's own copy of the last run, which writing the page stores.
struct TLastRun {
  TDateTime Value = DateEpoch;
};

}  // namespace

void DependencyFileFrame(TPageBuilder& page) {
  page.Name(u"Files to check");
  page.Section(u"Files and folders to check");
  Ui::TEdit& names = page.Lines({}, u"FileNames");
  page.Note(u"(Put each name on a new line. Names can be files or folders, and file names\r\ncan include wildcards.)");
  page.Button(u"Add...", [&page, &names] {
    String chosen;
    if (!TUIFunctions::ActionBrowseForFile(page.Action(), {}, chosen, AnyFile, u"Add New File")) return;
    String text = names.GetText();
    if (!text.empty() && !text.ends_with(LineBreak)) text += LineBreak;
    names.Type(text + chosen);
  });

  page.Section(u"Behaviour");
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
  Ui::TCheck& isStatic = page.Radio({}, u"Use specific date:");
  Ui::TEdit *date = nullptr, *time = nullptr;
  page.Row([&] {
    date = &page.Date({}, u"StaticDate");
    time = &page.Time({}, u"StaticDate");
  });
  Ui::TCheck& isLastRun = page.Radio({}, u"Use date and time that action was last executed");
  isLastRun.JoinRadios(isStatic);
  TLastRun& lastRun = page.State<TLastRun>();
  Ui::TLabel* shown = nullptr;
  Ui::TButton *reset = nullptr, *setNow = nullptr;
  page.Row([&] {
    shown = &page.Label({});
    reset = &page.Button(u"Reset", [&lastRun] { lastRun.Value = DateEpoch; });
    setNow = &page.Button(u"Set to current date and time", [&lastRun] { lastRun.Value = Now(); });
  });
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

  page.Bind({u"MatchMode",
             [&](const Variant& stored) {
               const auto mode = static_cast<TDateMatchMode>(stored.AsInteger());
               (mode == dmStatic ? isStatic : mode == dmLastRun ? isLastRun : isFromFiles).SetChecked(true);
               if (mode == dmFileFolderNewest) isNewest.SetChecked(true);
             },
             [&](const Variant& stored) -> std::optional<Variant> {
               if (isStatic.IsChecked()) return int32_t(dmStatic);
               if (isLastRun.IsChecked()) return int32_t(dmLastRun);
               if (isFromFiles.IsChecked())
                 return int32_t(isOldest.IsChecked() ? dmFileFolderOldest : dmFileFolderNewest);
               return stored;
             },
             [](const Variant& stored) { return Variant(int32_t((stored.AsInteger() + 1) % 4)); }});

  page.Section(u"Options");
  page.Row([&] {
    page.Check(u"Ignore files/folders with dates less than", u"AllowTolerance");
    Ui::TNumber& length = page.Number({}, u"ToleranceLength", 0, 100);
    Ui::TLabel& unit = page.Label({});
    page.OnUpdate([&unit, &length] {
      unit.Caption = length.GetValue() == 1 ? u"minute after the specified date" : u"minutes after the specified date";
    });
  });
  page.Row([&] {
    page.Check(u"Override and always execute if variable is true:", u"AllowOverride");
    page.Variable({}, u"OverrideVariable", {});
  });
  page.Check(u"Always execute if file(s) not found", u"ExecuteOnFileNotFound");

  page.OnRead += [&page, &lastRun] { lastRun.Value = page.Subject<TFileDependencyAction>().GetLastRunDateTime(); };
  page.OnWrite += [&page, &lastRun] { page.Subject<TFileDependencyAction>().SetLastRunDateTime(lastRun.Value); };
  page.OnUpdate([shown, &lastRun] { shown->Caption = u"(Currently " + DateTimeToStr(lastRun.Value) + u")"; });
  using TControls = std::initializer_list<Ui::TControl*>;
  for (Ui::TControl* control : TControls{date, time}) page.EnabledWhen(*control, isStatic);
  for (Ui::TControl* control : TControls{shown, reset, setNow}) page.EnabledWhen(*control, isLastRun);
  for (Ui::TControl* control : TControls{&selection, &isOldest, &isNewest, &recurse}) {
    page.EnabledWhen(*control, isFromFiles);
  }
}

}  // namespace Norvik::ExtrasPackage
