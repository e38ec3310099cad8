/*
 * Holds the rows of a table and changes them for the program or for the user. Methods such as
 * AddRow report with Dispatch(OnChange), while user input runs inside Input, where the events are
 * called directly and edits also set Edited. The selection is a flag in each row, so it moves and
 * vanishes with the row.
 */
#include "Platform/Ui/Table.h"

namespace Norvik::Ui {

TCellKind TTable::KindOf(int row, int column) {
  return Cell(row, column).Kind.value_or(Columns[CheckedIndex(column, Columns.size())].Kind);
}

TRow TTable::MakeRow(std::vector<String> texts) const {
  TRow row;
  // Pads but never cuts: with three columns, one text gives three cells, and five texts give five.
  texts.resize(std::max(texts.size(), Columns.size()));
  for (String& text : texts) row.Cells.push_back({std::move(text)});
  return row;
}

int TTable::AddRow(std::vector<String> texts) {
  const int index = Count();
  Rows.push_back(MakeRow(std::move(texts)));
  Dispatch(OnChange);
  return index;
}

void TTable::DeleteRow(int index) {
  Rows.erase(Rows.begin() + CheckedIndex(index, Rows.size()));
  Dispatch(OnChange);
}

void TTable::DeleteSelected() {
  if (std::erase_if(Rows, [](const TRow& row) { return row.Selected; })) Dispatch(OnChange);
}

void TTable::MoveRow(int from, int to) {
  // Both indices are checked before a row is taken out. `to` is the place where the row ends up:
  // moving 0 to 2 in A B C D leaves B C D, then gives B C A D.
  CheckedIndex(to, Rows.size());
  TRow row = std::move(Row(from));
  Rows.erase(Rows.begin() + from);
  Rows.insert(Rows.begin() + to, std::move(row));
  Dispatch(OnChange);
}

TStringList TTable::GetLines() const {
  TStringList lines;
  for (const TRow& row : Rows) lines.Add(row.Text());
  return lines;
}

void TTable::SetLines(const TStringList& lines) {
  std::vector<TRow> rows;
  // New rows replace the old ones whole, so selection, icons and tags go.
  for (const String& line : lines) rows.push_back(MakeRow({line}));
  Change(Rows, std::move(rows));
}

std::vector<int> TTable::GetSelection() const {
  std::vector<int> selection;
  for (int index = 0; index < Count(); ++index) {
    if (Rows[index].Selected) selection.push_back(index);
  }
  return selection;
}

void TTable::SetSelection(const std::vector<int>& rows) {
  const std::vector<int> before = GetSelection();
  for (const int index : before) Rows[index].Selected = false;
  for (const int index : rows) Row(index).Selected = true;
  // Compares the outcome, so duplicates and order in `rows` do not matter: {3, 1, 1} tells nobody
  // if 1 and 3 were already selected.
  if (GetSelection() != before) Dispatch(OnChange);
}

int TTable::GetIndex() const {
  const auto found = std::ranges::find(Rows, true, &TRow::Selected);
  return found == Rows.end() ? -1 : static_cast<int>(found - Rows.begin());
}

void TTable::ClickRows(const std::vector<int>& rows) {
  Input([&] {
    Focus();
    SetSelection(rows);
    // Comes even when the selection stayed the same.
    OnClick();
  });
}

void TTable::TypeCell(int row, int column, StringView text) {
  if (KindOf(row, column) != TCellKind::Text && KindOf(row, column) != TCellKind::Choice) return;
  Input([&] {
    Cell(row, column).Text = text;
    CellEdited(row, column);
  });
}

void TTable::ClickCell(int row, int column) {
  Input([&] {
    if (KindOf(row, column) == TCellKind::Button) return OnCellClick(row, column);
    if (KindOf(row, column) != TCellKind::Check) return;
    Cell(row, column).Checked = !Cell(row, column).Checked;
    CellEdited(row, column);
  });
}

void TTable::CellEdited(int row, int column) {
  // Set first, so that the handlers already see it.
  Edited = true;
  OnCellChange(row, column);
  OnChange();
}

}  // namespace Norvik::Ui
