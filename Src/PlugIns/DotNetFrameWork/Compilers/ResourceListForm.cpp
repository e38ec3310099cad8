/*
 * Shows a modal form that edits a resource list held as one text. The text is split into table
 * rows when the form is built, the user works on the rows, and after OK they are joined into text
 * again. Edits to the rows end in Refresh, which decides from the rows and the selection which
 * buttons are enabled.
 */
#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// A list of resource files, each with an optional identifier, kept as "file=identifier,file".
class TDotNetResourceListEditForm final : public Ui::TForm {
 public:
  TDotNetResourceListEditForm(StringView caption, StringView filter, StringView list)
      : FFilter(filter), FRows(Add<Ui::TTable>()) {
    Caption = caption;
    FRows.Name = u"Resources";
    FRows.Columns = {{.Title = u"Resource File", .Kind = Ui::TCellKind::Button},
                     {.Title = u"Identifier (optional)", .Kind = Ui::TCellKind::Text}};
    for (const String& item : SplitAt(list, u',')) {
      if (Trim(item).empty()) continue;
      // Without "=" the position is npos, and substr takes the whole item as the file.
      // "a.resx=Main" gives the cells "a.resx" and "Main".
      const size_t equals = item.find(u'=');
      FRows.AddRow({item.substr(0, equals), equals == String::npos ? String() : item.substr(equals + 1)});
    }
    if (FRows.Count() == 0) FRows.AddRow({{}, {}});
    FRows.OnCellClick += [this](int row, int column) {
      if (column == 0) Browse(row);
    };
    Ui::TGroup& buttons{AddDialogButtons()};
    FAdd = &AddButton(buttons, u"&Add", [this] { AddRow(); });
    FDelete = &AddButton(buttons, u"&Delete", [this] { DeleteRow(); });
    // Refresh dereferences FAdd and FDelete, so it is hooked up only after both buttons exist.
    for (auto* event : {&FRows.OnChange}) *event += [this] { Refresh(); };
    FRows.OnCellChange += [this](int, int) { Refresh(); };
    Refresh();
  }

  /// The rows joined by ",", each as file=identifier or the file alone.
  String GetList() const {
    std::vector<String> items;
    for (const Ui::TRow& row : FRows.Rows) {
      if (Trim(row.Text()).empty()) continue;
      items.push_back(row.Text(1).empty() ? row.Text() : row.Text() + u"=" + row.Text(1));
    }
    return Join(items, u",");
  }

 private:
  void Browse(int row) {
    Ui::TCell& cell = FRows.Cell(row, 0);
    if (const std::optional<String> file = Ui::ChooseFile({.Filter = FFilter, .FileName = cell.Text})) {
      cell.Text = *file;
      Refresh();
    }
  }
  void AddRow() {
    FRows.SetIndex(FRows.AddRow({{}, {}}));
    Refresh();
  }
  void DeleteRow() {
    const int index = FRows.GetIndex();
    if (index < 0) return;
    if (FRows.Count() == 1) {
      // The last row is emptied, not removed, so a row to type in remains.
      FRows.Row(0).Cells = {{}, {}};
    } else {
      FRows.DeleteRow(index);
      // The selection keeps its position or moves to the new last row: deleting index 2 of 3 rows
      // selects min(2, 1) = 1.
      FRows.SetIndex(std::min(index, FRows.Count() - 1));
    }
    Refresh();
  }
  void Refresh() {
    // Add stays off while the last row has no file, which keeps blank rows from piling up at the
    // end.
    FAdd->Enabled = FRows.Count() > 0 && !FRows.Row(FRows.Count() - 1).Text().empty();
    const int index = FRows.GetIndex();
    FDelete->Enabled = index >= 0 && !(index == 0 && FRows.Count() == 1 && FRows.Row(0).Text().empty());
  }

  const String FFilter;
  Ui::TTable& FRows;
  Ui::TButton* FAdd = nullptr;
  Ui::TButton* FDelete = nullptr;
};

}  // namespace

// The list is written only after OK; on any other result it keeps its text and the caller gets
// false.
bool EditResourceList(StringView caption, StringView filter, String& list) {
  const auto form = New<TDotNetResourceListEditForm>(caption, filter, list);
  if (form->ShowModal() != Ui::TModalResult::Ok) return false;
  list = form->GetList();
  return true;
}

}  // namespace Norvik::DotNetFrameWork
