#pragma once

#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/Variant.h"
#include "Platform/Ui/Control.h"

namespace Norvik::Ui {

enum class TCellKind { ReadOnly, Text, Check, Choice, Button };
enum class TIcon { None, Folder, File };

struct TColumn {
  /// A table none of whose columns has a title shows no header.
  String Title;
  TCellKind Kind{TCellKind::ReadOnly};
  std::vector<String> Choices;

  bool operator==(const TColumn&) const = default;
};

struct TCell {
  String Text;
  bool Checked{false};
  bool Bold{false};
  /// Of the text; none is the table's own.
  std::optional<TColor> Color;
  /// In place of the column's.
  std::optional<TCellKind> Kind;
  std::vector<String> Choices;

  bool operator==(const TCell&) const = default;
};

struct TRow {
  /// Those beyond the last column are not shown.
  std::vector<TCell> Cells;
  TIcon Icon{TIcon::None};
  bool Selected{false};
  /// For the table's owner.
  Variant Tag;

  const String& Text(int column = 0) const { return Cells[CheckedIndex(column, Cells.size())].Text; }
  bool operator==(const TRow&) const = default;
};

/// A list box, which it is at first, a check list, a report or a grid. The methods that change the rows or the
/// selection tell `OnChange`; changing `Rows` directly tells nobody. A bad index raises `EListError`.
class TTable final : public TControl {
 public:
  std::vector<TColumn> Columns{1};
  std::vector<TRow> Rows;
  bool MultiSelect{false};

  /// The row and column of a cell that the user changed, and of a button cell that was clicked.
  TEvent<int, int> OnCellChange, OnCellClick;

  int Count() const { return static_cast<int>(Rows.size()); }
  TRow& Row(int index) { return Rows[CheckedIndex(index, Rows.size())]; }
  TCell& Cell(int row, int column = 0) { return Row(row).Cells[CheckedIndex(column, Row(row).Cells.size())]; }
  TCellKind KindOf(int row, int column);

  /// Gives the row a cell for every column, and answers its index.
  int AddRow(std::vector<String> texts);
  void DeleteRow(int index);
  void DeleteSelected();
  void MoveRow(int from, int to);
  /// The texts of the first column.
  TStringList GetLines() const;
  void SetLines(const TStringList& lines);

  std::vector<int> GetSelection() const;
  void SetSelection(const std::vector<int>& rows);
  /// The first selected row; -1 is none.
  int GetIndex() const;
  void SetIndex(int index) { SetSelection(index < 0 ? std::vector<int>() : std::vector{index}); }

  // Input

  void ClickRows(const std::vector<int>& rows);
  void TypeCell(int row, int column, StringView text);
  /// Inverts a check cell, or presses a button cell.
  void ClickCell(int row, int column = 0);

 private:
  TRow MakeRow(std::vector<String> texts) const;
  void CellEdited(int row, int column);
};

}  // namespace Norvik::Ui
