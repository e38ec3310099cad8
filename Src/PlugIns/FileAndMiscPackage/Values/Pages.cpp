/*
 * Builds the editor pages for the actions on files, disks, versions, dates and random numbers.
 * Each frame function adds controls to a `TPageBuilder`, most of them bound to an action property
 * by its name, so those strings must match the names the actions register. Handlers run after the
 * frame function has returned. They may therefore capture the page and its controls, which are
 * references, but not a local value by reference.
 */
#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

/// Lets the user choose a version field and its variable. False, with both unchanged, when that is cancelled.
bool SelectVariable(const TCZAction& action, String& field, String& variable) {
  const auto form = New<Ui::TForm>();
  form->Caption = u"Edit";
  auto& fields = form->Add<Ui::TChoice>(u"File version info");
  // Editable because a file may carry fields of its own that the list does not offer.
  fields.Editable = true;
  fields.SetItems({u"CompanyName", u"Company", u"Assembly Version", u"FileVersion", u"File Version", u"ProductVersion",
                   u"Product Version", u"InternalName", u"Internal Name", u"LegalCopyright", u"LegalTradeMarks",
                   u"Legal Trademarks", u"OriginalFileName", u"Original File name", u"ProductName", u"Product Name",
                   u"Comments", u"Language", u"FileDescription"});
  // A new row starts with the first suggestion, an existing one with its own text, listed or not.
  field.empty() ? fields.SetIndex(0) : fields.SetText(field);

  // The blank entry lets the user clear the variable.
  std::vector<Ui::TItem> names{u""};
  for (const TListedVariable& listed : action.GetVariablesList({.EditableOnly = true})) names.emplace_back(listed.Name);
  auto& variables = form->Add<Ui::TChoice>(u"Save to variable");
  variables.SetItems(std::move(names));
  variables.SetText(variable);

  form->AddDialogButtons();
  // Leaves before either argument is written, which is what keeps both unchanged on cancel.
  if (form->ShowModal() != Ui::TModalResult::Ok) return false;
  field = fields.GetText();
  variable = variables.GetText();
  return true;
}

// Moves the selected row by `step`, -1 for up and +1 for down. The handlers keep `grid` by
// reference, so it must outlive them.
void MoveButton(TPageBuilder& page, Ui::TTable& grid, StringView caption, int step) {
  page.EnabledWhen(
      page.Button(caption, [&grid, step] { grid.MoveRow(grid.GetIndex(), grid.GetIndex() + step); }), [&grid, step] {
        // Needs a selected row and a target inside the table. With 3 rows, row 2 cannot move by
        // +1, since 3 is not below the count.
        return grid.GetIndex() >= 0 && grid.GetIndex() + step >= 0 && grid.GetIndex() + step < grid.Count();
      });
}

/// Empty when there is no format.
String DateExample(TPageBuilder& page, StringView format, TDateTime value) {
  // Errors are ignored because the user may still be in the middle of typing an expression.
  const String expanded = page.Action()->ExpandExpressionDefaults(format, TExpandErrors::Ignore);
  return expanded.empty() ? String() : u"Example: " + FormatDateTime(expanded, value);
}

}  // namespace

void GetFileSizeFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Source files");
  // Shares `UseFileSet` with the radio further down: this one stands for false, that one for true.
  page.Radio(u"UseFileSet", {u"Single file or file spec, or directory with trailing \\", false});
  Ui::TEdit& name = page.File({}, u"FileName");
  // The chosen folder gets a trailing delimiter, which is how the action tells a folder from a
  // file. When the dialog is cancelled the name stays as it is.
  name.AddButton(u"Folder...", u"Select Directory", [&] {
    if (String folder;
        TUIFunctions::ActionBrowseForDirectory(page.Action(), name.GetText(), folder, u"Select Directory"))
      name.Type(Os::IncludeTrailingPathDelimiter(folder));
  });
  page.Radio(u"UseFileSet", {u"FileSet", true});
  page.FileSet({}, u"FileSetName");
  page.Section(u"Set variables");
  page.Variable(u"Formatted value (eg. 12.5 KB, 8.1 MB, 1.31 GB)", u"FormattedSizeVariable");
  page.Variable(u"Value in bytes", u"ValueInBytesVariable");
}

void DiskFreeSpaceFrame(TPageBuilder& page) {
  page.Name(u"Get Drive Free Space");
  std::vector<Ui::TItem> letters;
  for (char16_t letter = u'A'; letter <= u'Z'; ++letter) letters.emplace_back(String{letter}, String{letter});
  Ui::TCheck& byLetter = page.Radio(u"DriveFromVariable", {u"Drive letter:", false});
  Ui::TChoice& drive = page.Choice({}, {}, std::move(letters));
  // Bound by hand, because the choice is created without a property. Nothing is written unless the
  // user edited it, so a stored letter survives merely opening the page. An edit that leaves
  // nothing selected is stored as "C".
  page.Bind({u"Drive", [&](const Variant& stored) { drive.SetText(stored.AsString()); },
             [&](const Variant&) {
               return drive.Edited ? std::optional<Variant>(drive.GetIndex() < 0 ? u"C" : drive.GetText())
                                   : std::nullopt;
             }});
  page.EnabledWhen(drive, byLetter);
  Ui::TCheck& byVariable = page.Radio(u"DriveFromVariable", {u"Drive letter from variable:", true});
  page.EnabledWhen(page.Variable({}, u"DriveVariable"), byVariable);
  page.Variable(u"Read into variable:", u"CZVariable");
}

void ExtractFileVersionInfoFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"File", u"FileName", {.Filter = u"Win32 and .Net Executables (*.exe, *.dll, *.ocx)|*.exe;*.dll;*.ocx"});
  page.Section(u"Version/File information");
  // The left column is the field and the right one the variable, matching the "field=variable"
  // lines of the action.
  Ui::TTable& grid = page.NameValues({}, u"VerInfoList", u"File Version Info", u"Save to Variable");
  for (Ui::TColumn& column : grid.Columns) column.Kind = Ui::TCellKind::Button;
  // The dialog works directly on the texts of the two cells. Its answer can be dropped, since a
  // cancelled dialog changes neither.
  grid.OnCellClick +=
      [&](int row, int) { SelectVariable(*page.Action(), grid.Cell(row, 0).Text, grid.Cell(row, 1).Text); };
  page.Row([&] {
    MoveButton(page, grid, u"Move Up", -1);
    MoveButton(page, grid, u"Move Down", +1);
  });
  page.Check(u"Ignore version information fields that aren't found", u"IgnoreIfNotFound");
  page.Check(u"Ignore missing version info block", u"IgnoreVerBlockMissing");
}

void RandomFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Radios(u"Random number type", u"RandInt", {{u"Integer", true}, {u"Real", false}});
  page.Section(u"Options");
  page.Number(u"Lower range (minimum value)", u"LowerRange");
  // The upper limit is stored under the plain name `Range`, beside `LowerRange`.
  page.Number(u"Upper range (maximum value)", u"Range");
  page.Variable(u"Save random number to variable", u"Variable");
}

void GetDateTimeFrame(TPageBuilder& page) {
  page.Name(u"GetDateTime");
  page.Section(u"Date/Time");
  Option(page, u"DateSource", u"UseCurrent", u"Use current date/time (when action is run)");
  Ui::TCheck& isSpecified = Option(page, u"DateSource", u"UseSpecified", u"Use specific date/time");
  // Two editors on one property, one for the date and one for the time of day.
  Ui::TEdit &date = page.Date({}, u"TheDate"), &time = page.Time({}, u"TheDate");
  Ui::TCheck& isVariable = Option(page, u"DateSource", u"UseInputVariable", u"Use DateTime Variable");
  Ui::TChoice& input = page.Variable({}, u"InputVariable");
  Option(page, u"DateSource", u"UseUTC", u"Use current UTC date/time (when action is run)");

  page.Section(u"Options");
  Ui::TChoice& output = page.Variable(u"Put into variable", u"CZVariable");
  Ui::TLabel& typeName = page.Label({});
  Ui::TEdit& format = page.Text(u"Date/Time format (not available for DateTime Variables)", u"DateFormat");
  page.Check(u"Force date separators", u"ForceSeparators");
  Ui::TLabel& example = page.Note({});

  page.Section(u"Manipulate date/time");
  page.Note(
      u"This allows you to add or subtract a period of time to/from the date before it is output to the variable");
  page.Row([&] {
    page.Choice({}, u"ManipulationType");
    page.Text({}, u"ManipulationValue");
    page.Choice({}, u"ManipulationUnit");
  });

  // Brings the dependent controls in line with the current choices, reading the controls and not
  // the stored properties, so unsaved edits count.
  page.OnUpdate([&] {
    date.Enabled = time.Enabled = isSpecified.IsChecked();
    input.Enabled = isVariable.IsChecked();
    const TVariableType type = page.Action()->GetVariableType(output.GetText());
    typeName.Caption = u"Type: " + VariableTypeName(type);
    // A DateTime variable takes the date itself, so a format would have no effect.
    format.Enabled = type != TVariableType::btDateTime;
    // The two editors are joined into one text to parse. If that fails, or another source is
    // chosen, the example uses the present time. It shows the date before any manipulation.
    const std::optional<TDateTime> picked =
        isSpecified.IsChecked() ? TryStrToDateTime(date.GetText() + u" " + time.GetText()) : std::nullopt;
    example.Caption = DateExample(page, format.GetText(), picked.value_or(Now()));
    example.Visible = !example.Caption.empty();
  });
  // Gathers the problems to show them in one message. `isValid` is only ever set to false, so a
  // refusal by another handler stands.
  page.OnValidate += [&](bool& isValid) {
    std::vector<String> problems;
    // The input variable matters only while it is the chosen source.
    if (isVariable.IsChecked() && input.GetText().empty()) problems.emplace_back(u"No Input variable selected");
    if (output.GetText().empty()) problems.emplace_back(u"No Output variable selected");
    if (problems.empty()) return;
    Ui::ShowError(Join(problems, LineBreak));
    isValid = false;
  };
}

void DateDiffActionFrame(TPageBuilder& page) {
  using enum TVariableType;
  page.Name(u"Date Diff");
  page.Section(u"DateTime Difference");
  page.Variable(u"Start DateTime Variable", u"StartDateVariableName", {.Types = {btDateTime}});
  page.Label(u"End DateTime Source");
  Ui::TCheck& endsNow = Option(page, u"EndDateSource", u"dsNow", u"Now");
  Ui::TCheck& endsAtVariable = Option(page, u"EndDateSource", u"dsVariable", u"Variable");
  Ui::TChoice& end = page.Variable({}, u"EndDateVariableName", {.Types = {btDateTime}});
  page.EnabledWhen(end, endsAtVariable);
  // Clears the end variable when the user switches to "Now", so no unused name stays behind in the
  // action. Without an edit the stored name is left alone.
  page.OnWrite += [&] {
    if (endsNow.Edited && endsNow.IsChecked())
      TBoundProperty::Find(page.Subject(), u"EndDateVariableName")->SetValue(u"");
  };
  Ui::TChoice& result = page.Choice(u"Output Format", u"ResultType");
  // The captions follow the order of `TTimeFormat`, and so do the examples below.
  Ui::TChoice& format = page.Choice(u"Format Type", u"TimeFormat",
                                    {u"Default", u"Full", u"Short Abbreviated", u"Short Colon Separated",
                                     u"Short Colon Separated Zero Padded", u"Full Time Abbreviated"});
  Ui::TLabel& example = page.Note({});
  Ui::TChoice& output = page.Combo(u"Output Variable", u"ResultVariableName");
  page.OnUpdate([&] {
    constexpr StringView Examples[] = {
        u"1 minute 5 seconds", u"2 hours 1 minute 5 seconds", u"1m 5s", u"1:5.23", u"1:05:023", u"2h 1m 5s 23ms"};
    // The index is negative when nothing is selected, and the first example stands in then.
    example.Caption = Examples[std::max(format.GetIndex(), 0)];
    format.Enabled = result.GetText() == u"Formatted";
    // Offers the types that `Execute` of the action accepts: Variant, with String for formatted
    // text or Integer for a number. Rebuilt at each update because the result type may have
    // changed.
    const TVariableFilter filter{
        .EditableOnly = true,
        .UpdatableScopes = {TVariableScope::vtLocal, TVariableScope::vtParameters, TVariableScope::vtProject},
        .Types = {btVariant, format.Enabled ? btString : btInteger}};
    std::vector<Ui::TItem> names;
    for (const TListedVariable& variable : page.Action()->GetVariablesList(filter)) names.emplace_back(variable.Name);
    output.SetItems(std::move(names));
  });
}

}  // namespace Norvik::FilePackage
