/*
 * Lays out a group's children as a column, a row or a set of tabs, and keeps the views in step
 * with the group. NewGroupView picks the view by the layout. At each sync a group's view compares
 * the children with those it has views for, makes or drops views as needed, and then syncs each
 * child, so that a change travels down the tree. Which child may stretch is judged anew each time
 * from what is visible below it.
 */
#include <QGroupBox>
#include <QTabWidget>

#include "Platform/Ui/Qt/Window.h"

namespace Norvik::Ui {
namespace {

template <class T>
bool Is(const TControl& control) {
  return dynamic_cast<const T*>(&control) != nullptr;
}

// Hidden children do not count, so the answer for a group can change whenever a child is shown or
// hidden. With IsTall or IsWide as the test it goes down through the visible nested groups.
bool Holds(const TControl& control, bool (*test)(const TControl&)) {
  return Is<TGroup>(control) && std::ranges::any_of(control.Children(), [&](const Ref<TControl>& child) {
           return child->Visible && test(*child);
         });
}

/// Whether a control has use for more height, or width, than it needs.
bool IsTall(const TControl& control) {
  const auto* edit = dynamic_cast<const TEdit*>(&control);
  const auto* group = dynamic_cast<const TGroup*>(&control);
  return Is<TTable>(control) || Is<TFiles>(control) || (edit && edit->Style == TEdit::TStyle::Lines) ||
         (group && group->Layout == TGroup::TLayout::Tabs) || Holds(control, IsTall);
}

bool IsWide(const TControl& control) {
  const bool isFramed = Is<TGroup>(control) && !control.Caption.empty();
  return IsTall(control) || Is<TEdit>(control) || Is<TChoice>(control) || isFramed || Holds(control, IsWide);
}

bool ClosesForm(const TControl& control) {
  const auto* button = dynamic_cast<const TButton*>(&control);
  return button && button->Result != TModalResult::None;
}

/// Keeps one view for each child of a group.
class TParentView : public TView {
 protected:
  TParentView(TWindow& window, TGroup& group) : TView(window, group), FGroup(group) {}

  /// Whether the children are others than before.
  bool RenewViews() {
    const auto controlOf = [](TView* view) { return &view->Control(); };
    if (std::ranges::equal(FViews, FGroup.Children(), {}, controlOf, &Ref<TControl>::Get)) return false;
    std::vector<TView*> former = std::exchange(FViews, {});
    for (const Ref<TControl>& child : FGroup.Children()) {
      // When A, B, C become A, C, D, the views of A and C are kept with their state, D gets a new
      // one, and B is what remains in `former`.
      const auto kept = std::ranges::find(former, child.Get(), controlOf);
      FViews.push_back(kept != former.end() ? *kept : NewChildView(*child));
      std::erase(former, FViews.back());
    }
    for (TView* view : former) {
      view->hide();
      view->deleteLater();  // It may be the sender of this event.
    }
    return true;
  }

  virtual TView* NewChildView(TControl& child) = 0;

  TGroup& FGroup;
  std::vector<TView*> FViews;
};

/// A column or a row.
class TBoxView final : public TParentView {
 public:
  TBoxView(TWindow& window, TGroup& group, TLabelColumn& labels) : TParentView(window, group), FLabels(labels) {
    const auto* parent = dynamic_cast<TGroup*>(group.GetParent());
    const bool isTab = parent && parent->Layout == TGroup::TLayout::Tabs;
    if (parent && !isTab && !group.Caption.empty()) FFrame = new QGroupBox;
    QWidget* body = FFrame ? FFrame : new QWidget;
    FLayout->addWidget(body);
    FBox = new QBoxLayout(IsRow() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, body);
    if (!FFrame && !isTab) FBox->setContentsMargins({});
  }

 private:
  bool IsRow() const { return FGroup.Layout == TGroup::TLayout::Row; }

  TView* NewChildView(TControl& child) override {
    // FViews is still being filled here, so it is empty just for the group's first child. Later
    // children of a row do not stand at the left edge, and each gets a label column of its own.
    const bool isAtLeftEdge = !IsRow() || FViews.empty();
    TView* view = NewView(FWindow, child, isAtLeftEdge ? FLabels : FWindow.NewLabelColumn());
    if (isAtLeftEdge && view->Label() && !IsTall(child)) FLabels.emplace_back(view->Label());
    return view;
  }

  void SyncField() override {
    if (FFrame) FFrame->setTitle(ToQt(FGroup.Caption));
    if (RenewViews()) Arrange();
    bool isFilled = false;
    for (TView* view : FViews) {
      const TControl& child = view->Control();
      const bool grows = child.Visible && (IsRow() ? IsWide(child) : IsTall(child));
      isFilled |= grows;
      FBox->setStretchFactor(view, grows);
      view->setVisible(child.Visible);
      view->Sync();
    }
    // The spare space stretches only while no child does; otherwise it would take a share of the
    // room from a table, say. A box that has had no child yet has no such item.
    if (!FViews.empty()) FBox->setStretch(FSpareSpace, !isFilled);
  }

  /// The buttons that close a form stand at the right, and all else at the left or the top.
  void Arrange() {
    while (const QLayoutItem* item = FBox->takeAt(0)) delete item;
    const bool holdsOnlyButtons =
        std::ranges::all_of(FGroup.Children(), [](const Ref<TControl>& child) { return Is<TButton>(*child); });
    for (TView* view : FViews) {
      const bool keepsItsWidth = !IsRow() && !holdsOnlyButtons && Is<TButton>(view->Control());
      FBox->addWidget(view, 0, keepsItsWidth ? Qt::AlignLeft : Qt::Alignment());
    }
    // At index 0 the space stands before the views and pushes them right; at count(), say 3 after
    // three views, it stands behind them.
    FSpareSpace = IsRow() && Holds(FGroup, ClosesForm) ? 0 : FBox->count();
    FBox->insertStretch(FSpareSpace);
  }

  // Refers into the window's deque, where adding further columns leaves existing references valid.
  TLabelColumn& FLabels;
  QGroupBox* FFrame{nullptr};
  QBoxLayout* FBox;
  int FSpareSpace{0};
};

class TTabsView final : public TParentView {
 public:
  TTabsView(TWindow& window, TGroup& group) : TParentView(window, group) {
    FLayout->addWidget(FTabs);
    FTabs->setUsesScrollButtons(false);
    On(FTabs, &QTabWidget::currentChanged, [this](int index) {
      if (index >= 0) FGroup.SetActiveTab(index);
    });
  }

 private:
  TView* NewChildView(TControl& child) override { return NewView(FWindow, child, FWindow.NewLabelColumn()); }

  void SyncField() override {
    if (RenewViews()) {
      // clear() takes the pages out without deleting them, so kept views can be added again.
      FTabs->clear();
      for (TView* view : FViews) FTabs->addTab(view, {});
    }
    for (int index = 0; TView * view : FViews) {
      FTabs->setTabText(index, ToQt(view->Control().Caption));
      if (FTabs->isTabVisible(index) != view->Control().Visible) FTabs->setTabVisible(index, view->Control().Visible);
      view->Sync();
      ++index;
    }
    // Comes last, since adding and hiding tabs may move the current index; the group's own choice
    // wins.
    FTabs->setCurrentIndex(FGroup.GetActiveTab());
  }

  QTabWidget* const FTabs{new QTabWidget};
};

}  // namespace

TView* NewGroupView(TWindow& window, TGroup& group, TLabelColumn& labels) {
  if (group.Layout == TGroup::TLayout::Tabs) return new TTabsView(window, group);
  return new TBoxView(window, group, labels);
}

}  // namespace Norvik::Ui
