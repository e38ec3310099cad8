/*
 * Runs a form in a dialog and carries events between Qt and the controls. Input from a view goes
 * through Deliver into the form, and the form's OnUpdated leads back to Sync, which brings the
 * views, the label widths and the timer in line. One flag marks a sync in progress, and Deliver
 * drops what arrives meanwhile, so that the widgets' echoes do not reach the form. Sync also ends
 * the dialog once the form has a result.
 */
#include "Platform/Ui/Qt/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QtEvents>

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Ui {
namespace {

constexpr int MinimumWidth = 460;

constexpr std::pair<int, TKey> Keys[] = {
    {Qt::Key_Return, TKey::Enter},  {Qt::Key_Enter, TKey::Enter},   {Qt::Key_Escape, TKey::Escape},
    {Qt::Key_Insert, TKey::Insert}, {Qt::Key_Delete, TKey::Delete}, {Qt::Key_Up, TKey::Up},
    {Qt::Key_Down, TKey::Down},     {Qt::Key_F2, TKey::F2},         {Qt::Key_F4, TKey::F4}};

// The actions only note the item; PopUpMenu clicks it after the menu has closed. An item with
// children becomes a submenu and cannot itself be chosen. Each child must be a button.
void AddItems(QMenu& menu, TControl& parent, Ref<TControl>& chosen) {
  for (const Ref<TControl>& child : parent.Children()) {
    const Ref<TButton> item = child.As<TButton>();
    if (!item->Visible) continue;
    if (!item->Children().empty()) {
      AddItems(*menu.addMenu(ToQt(item->Caption)), *item, chosen);
      continue;
    }
    QAction* action = menu.addAction(ToQt(item->Caption), [&chosen, item] { chosen = item; });
    action->setEnabled(item->Enabled);
    action->setCheckable(item->IsToggle);
    action->setChecked(item->Down);
  }
}

}  // namespace

QString ToQtPath(StringView path) { return QFile::decodeName(Os::ToNativePath(path).c_str()); }

String FromQtPath(const QString& path) { return Os::FromNativePath(QFile::encodeName(path).toStdString()); }

// Red is in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
QColor ToQtColor(TColor color) { return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF); }

void PopUpMenu(TWindow& window, TControl& button, QPoint position) {
  QMenu menu(&window);
  Ref<TControl> chosen;
  AddItems(menu, button, chosen);
  if (!menu.isEmpty()) menu.exec(position);
  if (chosen) chosen->Click();
}

TWindow::TWindow(TForm& form) : QDialog(QApplication::activeWindow()), FForm(form) {
  FRoot = NewGroupView(*this, form, NewLabelColumn());
  (new QVBoxLayout(this))->addWidget(FRoot);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, [this] { Deliver([this] { FForm.RunTimers(); }); });
  form.OnUpdated = [this] { Sync(); };
  Sync();
  // Qt measured the tabs while they were empty, and would measure each again only when it is shown.
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget->layout()) widget->layout()->invalidate();
    widget->updateGeometry();
  }
  // The screen has the last word: a width of 300 is raised to 460, but cut to 400 where only that
  // is available.
  resize(sizeHint().expandedTo({MinimumWidth, 0}).boundedTo(screen()->availableSize()));
}

TWindow::~TWindow() {
  FForm.OnUpdated = nullptr;
  FIsSyncing = true;  // Widgets send signals while they are destroyed.
  // Left to the base class, the views would go only after this class's members, which their
  // signals still reach through Deliver.
  delete FRoot;
}

void TWindow::Deliver(const std::function<void()>& input) {
  if (FIsSyncing || FForm.GetResult() != TModalResult::None) return;
  FForm.Modifiers.Set(TModifier::Shift, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
  FForm.Modifiers.Set(TModifier::Ctrl, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
  try {
    FForm.RunEvent(input);
  } catch (const std::exception& error) {
    // Shows what the handler had changed before it failed, ahead of the message.
    Sync();
    ShowError(ExceptionMessage(error));
  }
}

bool TWindow::TakeFocus(TControl& control) {
  // Noting the control makes the answer true only once; otherwise every sync would pull the
  // keyboard focus back to it.
  if (!control.IsFocused() || FFocused.Data() == &control) return false;
  FFocused = &control;
  return true;
}

void TWindow::reject() {
  // Escape does not close the dialog directly: the form is told, and Sync ends the dialog if a
  // result is set.
  Deliver([this] { FForm.Close(TModalResult::Cancel); });
}

void TWindow::Sync() {
  // A nested call leaves with the flag still set, as only the outer call has the guard that clears
  // it, also when a view throws.
  if (std::exchange(FIsSyncing, true)) return;
  const Finally leave([this] { FIsSyncing = false; });
  setWindowTitle(ToQt(FForm.Caption));
  FRoot->Sync();
  AlignLabels();
  const auto delay = FForm.TimeToNextTimer();
  delay ? FTimer.start(*delay) : FTimer.stop();
  if (FForm.GetResult() != TModalResult::None) done(Accepted);
}

void TWindow::AlignLabels() {
  for (TLabelColumn& labels : FLabelColumns) {
    std::erase(labels, nullptr);
    int width = 0;
    for (const QLabel* label : labels) {
      // Texts 50 and 80 wide give both labels at least 84. As the width comes from the texts
      // alone, a column can also shrink again.
      width = std::max(width, label->fontMetrics().size(Qt::TextShowMnemonic, label->text()).width() + 4);
    }
    for (QLabel* label : labels) label->setMinimumWidth(width);
  }
}

TView::TView(TWindow& window, TControl& control) : FWindow(window), FLayout(new QHBoxLayout(this)), FControl(&control) {
  FLayout->setContentsMargins({});
}

void TView::Place(QWidget* field, TCaption caption) {
  if (caption == TCaption::Above) FLayout->setDirection(QBoxLayout::TopToBottom);
  if (caption != TCaption::Own) {
    FLayout->addWidget(FLabel = new QLabel);
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setBuddy(field);
  }
  FLayout->addWidget(field, 1);
  field->setObjectName(ToQt(FControl->Name.empty() ? FControl->Caption : FControl->Name));
  setFocusProxy(field);
  Watch(field);
}

void TView::Watch(QWidget* widget) {
  widget->installEventFilter(this);
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  // A scroll area gets its mouse and drop events at the viewport but its keys at itself, so both
  // are watched.
  if (area) area->viewport()->installEventFilter(this);
  if (!FControl->OnDrop.IsEmpty()) (area ? area->viewport() : widget)->setAcceptDrops(true);
}

void TView::Sync() {
  setEnabled(FControl->Enabled);
  if (FLabel) {
    FLabel->setText(ToQt(FControl->Caption));
    FLabel->setHidden(FControl->Caption.empty());
  }
  SyncField();
  // Focus that is already inside the view stays where it is, such as in a cell's editor.
  if (FWindow.TakeFocus(*FControl) && !isAncestorOf(FWindow.focusWidget())) setFocus();
}

void TView::ShowHint(QPoint position) {
  // Taken once, before the first change, so that one hint's colour does not carry over to the
  // next.
  static const QPalette usual = QToolTip::palette();
  const THint hint = FControl->RequestHint();
  QPalette palette = usual;
  if (hint.Background) palette.setColor(QPalette::ToolTipBase, ToQtColor(*hint.Background));
  QToolTip::setPalette(palette);
  QToolTip::showText(position, hint.Text.empty() ? QString() : Qt::convertFromPlainText(ToQt(hint.Text)), this);
}

bool TView::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      // A button works on what had the focus before it.
      if (!FControl.As<TButton>()) FWindow.Deliver([&] { FControl->Focus(); });
      return false;
    case QEvent::KeyRelease:
      for (const auto& entry : Keys) {
        if (entry.first == static_cast<QKeyEvent*>(event)->key())
          FWindow.Deliver([&] { FControl->ReleaseKey(entry.second); });
      }
      return false;
    case QEvent::MouseButtonDblClick: FWindow.Deliver([&] { FControl->DoubleClick(); }); return false;
    case QEvent::ToolTip: FWindow.Deliver([&] { ShowHint(static_cast<QHelpEvent*>(event)->globalPos()); }); return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // A drag within the form starts at the control that has the focus.
      const Ref<TControl> source = FWindow.Form().GetFocused();
      auto* drop = static_cast<QDropEvent*>(event);
      // Qt gives no source for a drag from another application, and such a drag is not accepted.
      if (FControl->OnDrop.IsEmpty() || !source || !drop->source()) return false;
      // With a move, Qt's item views would remove the dragged items from the source themselves.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (event->type() == QEvent::Drop) FWindow.Deliver([&] { FControl->Drop(*source); });
      return true;
    }
    default: return false;
  }
}

}  // namespace Norvik::Ui
