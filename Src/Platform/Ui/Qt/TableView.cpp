/*
 * Shows a table in a QTableWidget and passes clicks, selections and edits back to it. User input
 * goes through the window to the table, and a sync copies the rows into the items, skipping those
 * that equal the copy of what was last shown. Signals that the copying itself sets off are dropped
 * by the window while it syncs. The delegate knows a cell's kind and choices only from what is
 * stored in its item.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "Platform/Ui/Qt/Window.h"

namespace Norvik::Ui {
namespace {

constexpr int KindRole = Qt::UserRole;
constexpr int ChoicesRole = Qt::UserRole + 1;

/// Draws the button cells, and edits the choice cells.
class TCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (KindOf(index) != TCellKind::Button) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    button.rect = option.rect;
    button.state = option.state & QStyle::State_Enabled;
    button.text = index.data().toString();
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (KindOf(index) != TCellKind::Choice) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* choice = new QComboBox(parent);
    choice->addItems(index.data(ChoicesRole).toStringList());
    // addItems selects the first item by itself. With -1, a text that is not among the choices
    // leaves the box empty, and setModelData then leaves the cell as it was.
    choice->setCurrentIndex(-1);
    connect(choice, &QComboBox::activated, this,
            [this, choice] { Q_EMIT const_cast<TCellDelegate*>(this)->commitData(choice); });
    return choice;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const auto* choice = qobject_cast<QComboBox*>(editor);
    if (!choice || choice->currentIndex() >= 0) QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  static TCellKind KindOf(const QModelIndex& index) { return static_cast<TCellKind>(index.data(KindRole).toInt()); }
};

class TTableView final : public TView {
 public:
  TTableView(TWindow& window, TTable& table) : TView(window, table), FModel(table) {
    FField->setItemDelegate(new TCellDelegate(this));
    FField->setSelectionBehavior(QAbstractItemView::SelectRows);
    FField->setTabKeyNavigation(false);
    FField->setWordWrap(false);
    FField->setMinimumHeight(120);
    FField->verticalHeader()->hide();
    FField->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    FField->horizontalHeader()->setStretchLastSection(true);
    FField->horizontalHeader()->setHighlightSections(false);
    On(FField, &QTableWidget::itemSelectionChanged, [this] { FModel.ClickRows(SelectedRows()); });
    On(FField, &QTableWidget::cellClicked, [this](int row, int column) {
      // Check cells are left out, as their clicks arrive through cellChanged. KindOf raises on a
      // row that is gone, hence the test before it.
      if (row < FModel.Count() && FModel.KindOf(row, column) == TCellKind::Button) FModel.ClickCell(row, column);
    });
    On(FField, &QTableWidget::cellChanged, [this](int row, int column) { CellChanged(row, column); });
  }

 private:
  /// A press on the selected row is a click too, though it changes no selection.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && watched == FField->viewport()) {
      const int row = FField->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
      // With row 2 alone selected, a press on it is delivered here; a press on row 3 changes the
      // selection and arrives through the signal. Below the last row rowAt gives -1, which matches
      // no selection.
      if (FModel.GetSelection() == std::vector{row}) FWindow.Deliver([&] { FModel.ClickRows({row}); });
    }
    return TView::eventFilter(watched, event);
  }

  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : FField->selectionModel()->selectedRows()) rows.push_back(index.row());
    // GetSelection answers in ascending order, and SyncField compares the two lists.
    std::ranges::sort(rows);
    return rows;
  }

  void CellChanged(int row, int column) {
    const QTableWidgetItem& item = *FField->item(row, column);
    // If a handler puts the old text back, the row equals the copy and would be skipped, leaving
    // the typed text on the screen. An empty copy makes SyncField write every row.
    FRows.clear();  // Whatever the handlers make of it is to be shown.
    if (FModel.KindOf(row, column) != TCellKind::Check) return FModel.TypeCell(row, column, FromQt(item.text()));
    // The signal comes for other changes to the item too, and ClickCell inverts, so it is called
    // only when the box and the table differ.
    if (FModel.Cell(row, column).Checked != (item.checkState() == Qt::Checked)) FModel.ClickCell(row, column);
  }

  void SyncField() override {
    FField->setSelectionMode(FModel.MultiSelect ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    // Comes before the rows: SyncCell reads FColumns, and a change of columns empties FRows so
    // that all rows are written again.
    if (FColumns != FModel.Columns) SyncColumns();
    FField->setRowCount(FModel.Count());
    bool hasChanged = false;
    for (int row = 0; row < FModel.Count(); ++row) {
      if (row < std::ssize(FRows) && FRows[row] == FModel.Rows[row]) continue;
      for (int column = 0; column < FField->columnCount(); ++column) SyncCell(row, column);
      hasChanged = true;
    }
    if (hasChanged) WidenColumns();
    // If the last two of five rows go, no row is written, yet the copy must shrink: a later row
    // equal to the old fourth would otherwise be skipped and stay blank.
    if (hasChanged || FRows.size() != FModel.Rows.size()) FRows = FModel.Rows;
    if (SelectedRows() != FModel.GetSelection()) SyncSelection();
  }

  void SyncColumns() {
    FColumns = FModel.Columns;
    FRows.clear();
    QStringList titles;
    for (const TColumn& column : FColumns) titles << ToQt(column.Title);
    FField->setColumnCount(static_cast<int>(titles.size()));
    FField->setHorizontalHeaderLabels(titles);
    FField->horizontalHeader()->setHidden(titles.join("").isEmpty());
    FField->setShowGrid(titles.size() > 1);
    WidenColumns();
  }

  void WidenColumns() {
    for (int column = 0; column + 1 < FField->columnCount(); ++column) {
      // Columns only grow: at 100 wide, a need of 80 changes nothing and one of 130 widens it. The
      // cast is needed because QTableView makes sizeHintForColumn protected. The last column is
      // left out, as it stretches.
      const int needed = std::max(FField->horizontalHeader()->sectionSizeHint(column),
                                  static_cast<QAbstractItemView*>(FField)->sizeHintForColumn(column) + 8);
      FField->setColumnWidth(column, std::max(FField->columnWidth(column), needed));
    }
  }

  void SyncCell(int row, int column) {
    if (!FField->item(row, column)) FField->setItem(row, column, new QTableWidgetItem);
    QTableWidgetItem& item = *FField->item(row, column);
    const std::vector<TCell>& cells = FModel.Rows[row].Cells;
    // A row may have fewer cells than there are columns; the rest show as empty and read-only.
    const TCell cell = column < std::ssize(cells) ? cells[column] : TCell{.Kind = TCellKind::ReadOnly};
    const TCellKind kind = cell.Kind.value_or(FColumns[column].Kind);

    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    flags.setFlag(Qt::ItemIsEditable, kind == TCellKind::Text || kind == TCellKind::Choice);
    flags.setFlag(Qt::ItemIsUserCheckable, kind == TCellKind::Check);
    item.setFlags(flags);
    item.setText(ToQt(cell.Text));
    item.setData(KindRole, static_cast<int>(kind));
    // An empty value removes the box; Unchecked would still draw one.
    item.setData(Qt::CheckStateRole,
                 kind == TCellKind::Check ? QVariant(cell.Checked ? Qt::Checked : Qt::Unchecked) : QVariant());
    QStringList choices;
    for (const String& choice : cell.Choices.empty() ? FColumns[column].Choices : cell.Choices) choices << ToQt(choice);
    item.setData(ChoicesRole, choices);
    QFont cellFont = font();
    cellFont.setBold(cell.Bold);
    item.setFont(cellFont);
    item.setForeground(cell.Color ? QBrush(ToQtColor(*cell.Color)) : QBrush());
    const TIcon icon = column == 0 ? FModel.Rows[row].Icon : TIcon::None;
    item.setIcon(icon == TIcon::None
                     ? QIcon()
                     : style()->standardIcon(icon == TIcon::Folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
  }

  void SyncSelection() {
    const QAbstractItemModel& items = *FField->model();
    QItemSelection selection;
    for (const int row : FModel.GetSelection()) selection.select(items.index(row, 0), items.index(row, 0));
    // NoUpdate keeps this step from touching the selection. With nothing selected GetIndex is -1,
    // which gives an invalid index and so no current cell.
    FField->selectionModel()->setCurrentIndex(items.index(FModel.GetIndex(), 0), QItemSelectionModel::NoUpdate);
    FField->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  TTable& FModel;
  QTableWidget* const FField{SetField(new QTableWidget, TCaption::Above)};
  /// As they are shown.
  std::vector<TColumn> FColumns;
  std::vector<TRow> FRows;
};

}  // namespace

TView* NewTableView(TWindow& window, TTable& table) { return new TTableView(window, table); }

}  // namespace Norvik::Ui
