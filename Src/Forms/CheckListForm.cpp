#include "Forms/CheckListForm.h"

#include "Forms/ChangesDialog.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Forms {

TCheckListDialog::TCheckListDialog(StringView caption, int helpContext, TStringList defaults)
    : FDefaults(std::move(defaults)), FRows(Add<Ui::TTable>()) {
  Caption = caption;
  FRows.Name = u"Options";
  FRows.Columns = {{.Kind = Ui::TCellKind::Check}};
  AddButton(AddDialogButtons(helpContext), u"&Defaults", [this] { ShowDefaults(); });
  ShowDefaults();
}

void TCheckListDialog::ShowDefaults() {
  FRows.Rows.clear();
  for (int index = 0; index < FDefaults.Count(); ++index) {
    const String value = FDefaults.ValueAt(index);
    FRows.AddRow({value.substr(0, std::max<size_t>(value.size(), 2) - 2)});
    FRows.Cell(index).Checked = value.ends_with(u"|1");
  }
}

void TCheckListDialog::ApplyChanges(const TStringList& changes) {
  for (int change = 0; change < changes.Count(); ++change) {
    const int index = FDefaults.IndexOfName(changes.NameAt(change));
    if (index < 0) continue;
    bool& checked = FRows.Cell(index).Checked;
    checked = TryStrToBool(changes.ValueAt(change)).value_or(!checked);
  }
}

TStringList TCheckListDialog::GetChanges() const {
  TStringList changes;
  for (int index = 0; index < FDefaults.Count(); ++index) {
    const bool checked = FRows.Cell(index).Checked;
    if (checked != FDefaults[index].ends_with(u'1')) changes.Add(FDefaults.NameAt(index) + (checked ? u"=1" : u"=0"));
  }
  return changes;
}

TStringList TCheckListDialog::GetList() const {
  TStringList list;
  for (int index = 0; index < FDefaults.Count(); ++index) {
    const Ui::TCell& cell = FRows.Cell(index);
    list.Add(FDefaults.NameAt(index) + u"=" + cell.Text + (cell.Checked ? u"|1" : u"|0"));
  }
  return list;
}

bool DisplayCheckListForm(StringView caption, int helpContext, TStringList& changes, const TStringList& defaults) {
  return EditChanges<TCheckListDialog>(changes, caption, helpContext, defaults);
}

}  // namespace Norvik::Forms
