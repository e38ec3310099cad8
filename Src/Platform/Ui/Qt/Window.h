#pragma once

// A form on the screen. Each control has a view, which hands the user's input to it, and after every event brings its
// widgets in line with it. Qt owns the widgets and the views, through their parents.

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"

namespace Norvik::Ui {

inline QString ToQt(StringView text) { return QStringView(text.data(), std::ssize(text)).toString(); }
inline String FromQt(const QString& text) { return text.toStdU16String(); }
QString ToQtPath(StringView path);
String FromQtPath(const QString& path);
QColor ToQtColor(TColor color);

class TView;

/// Labels that are given one width, so that their fields line up.
using TLabelColumn = std::vector<QPointer<QLabel>>;

class TWindow final : public QDialog {
 public:
  explicit TWindow(TForm& form);
  ~TWindow() override;

  TForm& Form() { return FForm; }
  /// Hands input to the form, and shows what it raises. Signals that only echo the views' own changes are ignored.
  void Deliver(const std::function<void()>& input);
  TLabelColumn& NewLabelColumn() { return FLabelColumns.emplace_back(); }
  /// True once after the focus has moved to `control`.
  bool TakeFocus(TControl& control);

  void reject() override;

 private:
  void Sync();
  void AlignLabels();

  TForm& FForm;
  QTimer FTimer;
  std::deque<TLabelColumn> FLabelColumns;
  TView* FRoot{nullptr};
  TWeakReference<TControl> FFocused;
  bool FIsSyncing{false};
};

/// A control's label, if it has one, and the widgets that stand for it.
class TView : public QWidget {
 public:
  TView(TWindow& window, TControl& control);

  TControl& Control() const { return *FControl; }
  QLabel* Label() const { return FLabel; }
  void Sync();

 protected:
  enum class TCaption { Own, Beside, Above };

  /// Adds the widget that gets the focus and the keys.
  template <class Widget>
  Widget* SetField(Widget* field, TCaption caption) {
    Place(field, caption);
    return field;
  }
  /// Makes a further widget a source of the common events.
  void Watch(QWidget* widget);
  /// Has `input` delivered whenever `signal` is sent.
  template <class Sender, class Class, class... Arguments, class Input>
  void On(Sender* sender, void (Class::*signal)(Arguments...), Input input) {
    connect(sender, signal, this,
            [this, input](Arguments... arguments) { FWindow.Deliver([&] { input(arguments...); }); });
  }
  virtual void SyncField() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

  TWindow& FWindow;
  QBoxLayout* const FLayout;

 private:
  void Place(QWidget* field, TCaption caption);
  void ShowHint(QPoint position);

  const Ref<TControl> FControl;
  QLabel* FLabel{nullptr};
};

/// `labels` is the column that the labels of a group's fields join.
TView* NewView(TWindow& window, TControl& control, TLabelColumn& labels);
TView* NewGroupView(TWindow& window, TGroup& group, TLabelColumn& labels);
TView* NewTableView(TWindow& window, TTable& table);
TView* NewFilesView(TWindow& window, TFiles& files);

/// Shows the items of a button as a menu.
void PopUpMenu(TWindow& window, TControl& button, QPoint position);

}  // namespace Norvik::Ui
