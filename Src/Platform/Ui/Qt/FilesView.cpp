#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Qt/Window.h"

namespace Norvik::Ui {
namespace {

class TFilesView : public TView {
 protected:
  TFilesView(TWindow& window, TFiles& files) : TView(window, files), FModel(files) {
    FDisk->setRootPath("/");
    FDisk->setNameFilterDisables(false);
    FDisk->sort(0);
    setMinimumSize(220, 180);
  }

  String PathOf(const QModelIndex& index) const { return FromQtPath(FDisk->filePath(index)); }
  QModelIndex IndexOf(StringView path) const { return FDisk->index(ToQtPath(path)); }

  void ShowEntries(QDir::Filters kinds) {
    kinds |= QDir::AllDirs | QDir::NoDotAndDotDot;
    kinds.setFlag(QDir::Hidden, FModel.ShowHidden);
    FDisk->setFilter(kinds);
  }

  TFiles& FModel;
  QFileSystemModel* const FDisk{new QFileSystemModel(this)};
};

class TFolderTreeView final : public TFilesView {
 public:
  TFolderTreeView(TWindow& window, TFiles& files) : TFilesView(window, files) {
    FTree->setModel(FDisk);
    FTree->setHeaderHidden(true);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < FDisk->columnCount(); ++column) FTree->hideColumn(column);
    On(FTree, &QTreeView::clicked, [this](const QModelIndex& index) { FModel.OpenFolder(PathOf(index)); });
    On(FTree->selectionModel(), &QItemSelectionModel::currentChanged,
       [this](const QModelIndex& index, const QModelIndex&) {
         if (FTree->hasFocus()) FModel.OpenFolder(PathOf(index));
       });
    // Folders are read in the background, and push the selected one out of sight.
    connect(FDisk, &QFileSystemModel::directoryLoaded, this, [this] {
      if (!FTree->hasFocus()) QTimer::singleShot(0, FTree, [this] { FTree->scrollTo(FTree->currentIndex()); });
    });
  }

 private:
  void SyncField() override {
    ShowEntries({});
    if (PathOf(FTree->currentIndex()) == FModel.GetFolder()) return;
    FTree->setCurrentIndex(IndexOf(FModel.GetFolder()));
    FTree->scrollTo(FTree->currentIndex());
    FTree->expand(FTree->currentIndex());
  }

  QTreeView* const FTree{SetField(new QTreeView, TCaption::Above)};
};

/// The report is a widget of its own, which shares the list's selection.
class TFileListView final : public TFilesView {
 public:
  TFileListView(TWindow& window, TFiles& files) : TFilesView(window, files) {
    FLayout->addWidget(FReport, 1);
    Watch(FReport);
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{FList, FReport}) {
      view->setModel(FDisk);
      view->setSelectionMode(files.MultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
      view->setSelectionBehavior(QAbstractItemView::SelectRows);
      view->setContextMenuPolicy(Qt::CustomContextMenu);
      On(view, &QAbstractItemView::activated, [this](const QModelIndex& index) {
        if (FDisk->isDir(index)) FModel.OpenFolder(PathOf(index));
      });
      On(view, &QWidget::customContextMenuRequested, [this](QPoint) {
        if (!FModel.Children().empty()) PopUpMenu(FWindow, FModel, QCursor::pos());
      });
    }
    FList->setResizeMode(QListView::Adjust);
    FReport->setSelectionModel(FList->selectionModel());
    FReport->setRootIsDecorated(false);
    FReport->setItemsExpandable(false);
    FReport->setDragDropMode(QAbstractItemView::DragOnly);
    FReport->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    On(FList->selectionModel(), &QItemSelectionModel::selectionChanged,
       [this](const QItemSelection&, const QItemSelection&) { FModel.Select(SelectedPaths()); });
  }

 private:
  /// In the order of the list.
  std::vector<String> SelectedPaths() const {
    QModelIndexList selected = FList->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end());
    std::vector<String> paths;
    for (const QModelIndex& index : selected) {
      if (index.column() == 0) paths.push_back(PathOf(index));
    }
    return paths;
  }

  void SyncField() override {
    ShowEntries(QDir::Files);
    if (FFilter != FModel.Filter) {
      FFilter = FModel.Filter;
      QStringList masks;
      const std::vector<TFilterEntry> entries = ParseFilter(Contains(FFilter, u"|") ? FFilter : u"|" + FFilter);
      for (const String& mask : entries.front().Patterns) masks << ToQt(mask);
      FDisk->setNameFilters(masks);
    }
    if (PathOf(FList->rootIndex()) != FModel.GetFolder()) {
      FList->clearSelection();
      FList->setRootIndex(FDisk->setRootPath(ToQtPath(FModel.GetFolder())));
      FReport->setRootIndex(FList->rootIndex());
    }
    if (FView != FModel.View) ShowAs(FView.emplace(FModel.View));
  }

  void ShowAs(TFiles::TView view) {
    using enum TFiles::TView;
    FList->setHidden(view == Report);
    FReport->setHidden(view != Report);
    FList->setViewMode(view == Icons ? QListView::IconMode : QListView::ListMode);
    FList->setFlow(view == List ? QListView::TopToBottom : QListView::LeftToRight);
    FList->setWrapping(true);
    FList->setMovement(QListView::Static);
    FList->setGridSize(view == Icons ? QSize(96, 64) : QSize());
    FList->setDragDropMode(QAbstractItemView::DragOnly);
  }

  QListView* const FList{SetField(new QListView, TCaption::Above)};
  QTreeView* const FReport{new QTreeView};
  String FFilter;
  std::optional<TFiles::TView> FView;
};

}  // namespace

TView* NewFilesView(TWindow& window, TFiles& files) {
  if (files.Style == TFiles::TStyle::Tree) return new TFolderTreeView(window, files);
  return new TFileListView(window, files);
}

}  // namespace Norvik::Ui
