/*
 * Shows a table with one row for each warning of the full list, and turns the edited rows back
 * into a list of differences from the defaults. Row numbers and indexes into FAll are the same
 * thing throughout, so the table must never be sorted or filtered on its own. ShowDefaults fills
 * the rows, ApplyChanges lays saved changes over them, and GetChanges compares the result with the
 * defaults again.
 */
#include "PlugIns/DelphiPackage/Pages/CompilerWarningsForm.h"

#include "Forms/ChangesDialog.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::DelphiPackage {
namespace {

// The position is the stored digit: 0, 1 or 2.
constexpr StringView StateNames[] = {u"False", u"True", u"Error"};

/// The last two characters of a line of the full list: "|0" False, "|1" True, "|2" Error, else those two.
String DefaultText(StringView value) {
  // The std::min keeps the subtraction from wrapping below zero for values shorter than two
  // characters; an empty value gives an empty text.
  const StringView ending = value.substr(value.size() - std::min<size_t>(value.size(), 2));
  if (ending.size() == 2 && ending[0] == u'|' && ending[1] >= u'0' && ending[1] <= u'2')
    return String(StateNames[ending[1] - u'0']);
  return String(ending);
}

char16_t DigitOf(StringView text) {
  if (SameText(text, u"True")) return u'1';
  return SameText(text, u"Error") ? u'2' : u'0';
}

// "-w+ABC" gives "ABC"; a name of three characters or fewer gives an empty key.
StringView KeyOf(StringView name) { return name.substr(std::min<size_t>(name.size(), 3)); }

}  // namespace

int IndexOfWarning(const TStringList& all, StringView name) {
  for (int index = 0; index < all.Count(); ++index) {
    if (SameText(KeyOf(all.NameAt(index)), KeyOf(name))) return index;
  }
  return -1;
}

TDelphiCompilerWarningsForm::TDelphiCompilerWarningsForm(StringView caption, int helpContext, TStringList all)
    : FAll(std::move(all)), FRows(Add<Ui::TTable>()) {
  Caption = caption;
  FRows.Name = u"Warnings";
  FRows.Columns = {
      {u"Warning", Ui::TCellKind::ReadOnly},
      {u"Value", Ui::TCellKind::Choice, {String(StateNames[0]), String(StateNames[1]), String(StateNames[2])}}};
  FRows.OnCellChange += [this](int row, int) { Mark(row); };
  Ui::TGroup& buttons = AddRow();
  Ui::AddButton(buttons, u"&Defaults", [this] { ShowDefaults(); });
  buttons.Add<Ui::TButton>(u"&OK").Result = Ui::TModalResult::Ok;
  buttons.Add<Ui::TButton>(u"&Cancel").Result = Ui::TModalResult::Cancel;
  Ui::AddButton(buttons, u"&Help", [helpContext] { Ui::ShowHelp(helpContext); });
  ShowDefaults();
}

void TDelphiCompilerWarningsForm::ShowDefaults() {
  FRows.Rows.clear();
  for (int index = 0; index < FAll.Count(); ++index) {
    const String value = FAll.ValueAt(index);
    // The last bar counts, so a description may contain bars: "a|b|1" shows "a|b" and True.
    // Without a bar the whole value is the description.
    const size_t bar = value.rfind(u'|');
    FRows.AddRow({value.substr(0, bar), DefaultText(value)});
    Mark(index);
  }
}

void TDelphiCompilerWarningsForm::ApplyChanges(const TStringList& changes) {
  for (int change = 0; change < changes.Count(); ++change) {
    const int index = IndexOfWarning(FAll, changes.NameAt(change));
    const String digit = changes.ValueAt(change);
    // Unknown names and values other than one digit from 0 to 2 are skipped, and so are missing
    // from GetChanges later.
    if (index < 0 || digit.size() != 1 || digit[0] < u'0' || digit[0] > u'2') continue;
    FRows.Cell(index, 1).Text = StateNames[digit[0] - u'0'];
    Mark(index);
  }
}

void TDelphiCompilerWarningsForm::Mark(int row) {
  Ui::TCell& cell = FRows.Cell(row, 1);
  cell.Bold = !SameText(cell.Text, DefaultText(FAll.ValueAt(row)));
  cell.Color = cell.Bold ? std::optional(Ui::Navy) : std::nullopt;
}

TStringList TDelphiCompilerWarningsForm::GetChanges() const {
  TStringList changes;
  for (int index = 0; index < FAll.Count(); ++index) {
    const String value = FAll.ValueAt(index);
    const char16_t digit = DigitOf(FRows.Rows[index].Text(1));
    // A warning without a value has no default and is always reported; the test also keeps back()
    // from an empty string. For "Text|1", a row set to False adds "name=0".
    if (value.empty() || digit != value.back()) changes.Add(FAll.NameAt(index) + u"=" + digit);
  }
  return changes;
}

bool DisplayCompilerWarningsForm(StringView caption, int helpContext, TStringList& changes, const TStringList& all) {
  return Forms::EditChanges<TDelphiCompilerWarningsForm>(changes, caption, helpContext, all);
}

}  // namespace Norvik::DelphiPackage
