/*
 * Plays a user against real Qt widgets, with synthetic keys and clicks on the offscreen platform,
 * and checks the outcome on the form model. A test builds a form and passes Show a callback, which
 * runs inside the modal loop and has to end by closing the form. The helpers look widgets up by
 * object name or caption inside the modal window recorded last. One test repeats its edits
 * directly on the model and compares the stored results. The last test needs no window and
 * inspects what the built binaries link to.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"
#include "Support/TestClock.h"

// Fontconfig never frees its configuration.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
// Qt's own threads hand memory over under locks that the thread sanitizer cannot see. This ignores only what
// uninstrumented code does through the C library; locks taken there still count.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }

namespace Norvik::Ui {
namespace {

using namespace Testing;
using Core::TPageOwner;

class QtBackEnd : public testing::Test {
 protected:
  QtBackEnd() {
    // Qt reads this variable when the application object is constructed, so it is set before the
    // back end loads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LoadQtBackEnd();
  }
  ~QtBackEnd() override { SetBackEnd(nullptr); }

  /// Shows the form, in which `work` plays the user.
  TModalResult Show(TForm& form, const std::function<void()>& work) {
    // ShowModal blocks in its own event loop, so the work has to be queued beforehand. The zero
    // timer fires once that loop runs, when the modal window can be found. If `work` leaves the
    // form open, ShowModal does not return.
    QTimer::singleShot(0, [&] {
      Window = QApplication::activeModalWidget();
      work();
    });
    return form.ShowModal();
  }

  // Looks up by object name and widget type together, so a widget of another type under the same
  // name also trips the assertion.
  template <class Widget = QWidget>
  Widget* Field(const char* name) {
    Widget* field = Window->findChild<Widget*>(name);
    Assert(field != nullptr, u"No field " + FromUtf8(name));
    return field;
  }
  void Type(const char* name, const char* text) {
    // Ctrl+A selects what the field holds, so the typed text replaces it instead of being added to
    // it.
    QTest::keyClick(Field(name), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Field(name), text);
  }
  void Press(const char* caption) {
    for (QAbstractButton* button : Window->findChildren<QAbstractButton*>()) {
      // The caption must match exactly, including the & of a mnemonic. The click lands 8 pixels
      // from the left edge because a check box reacts on its indicator and label, and the middle
      // of a wide one may be empty.
      if (button->text() == caption) return QTest::mouseClick(button, Qt::LeftButton, {}, {8, button->height() / 2});
    }
    ADD_FAILURE() << "No button " << caption;
  }
  void OpenTab(int index) {
    auto* tabs = Window->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();  // Lays the tab out.
  }
  void ClickCell(const char* name, int row, int column) {
    auto* table = Field<QTableWidget>(name);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table. Near the left edge it also hits the indicator of a check cell. The cell must have
    // an item.
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, {cell.left() + 8, cell.center().y()});
  }

  // Set by Show, or by a test's own timer, before a helper is used; it is meaningful while that
  // modal window is open.
  QWidget* Window{nullptr};
};

// Makes the edits of the next test without Qt and returns the same action, so that the call can
// stand inside a comparison. Values that the user there reaches by steps are entered whole here:
// 42 and the Up key become 43, and the Return key between two words becomes a line break.
Core::TCZAction& EditThroughModel(Core::TCZAction& action) {
  TTestClock clock;
  const auto owner = New<TPageOwner>(action);
  owner->Find<TEdit>(u"TextFileName").Type(u"a & b.txt");
  owner->Find<TChoice>(u"VariableName").Type(u"Result");
  owner->Find<TEdit>(u"Folder").Type(u"/out");
  owner->Find<TEdit>(u"Due on").Type(u"2021-01-02");
  owner->Find<TChoice>(u"Format").Choose(1);
  for (const auto* name : {u"Verbose", u"Move", u"Linking", u"Add"}) Click(*owner, name);
  owner->Find<TNumber>(u"Count").Type(43);
  owner->Find<TEdit>(u"Notes").Type(u"one\r\ntwo");
  owner->Find<TTable>(u"Defines").TypeCell(0, 0, u"X");
  // Timers follow the test clock here, so it must move on before they are run; the Qt test waits
  // in real time instead.
  clock.Advance(std::chrono::seconds(1));
  owner->RunTimers();
  Click(*owner, u"OK");
  return action;
}

TEST_F(QtBackEnd, KeysAndClicksGiveTheSameActionAsTheModel) {
  const Ref<Core::TCZAction> action = NewSampleAction();
  const TModalResult result = Show(*New<TPageOwner>(*action), [&] {
    Type("TextFileName", "a & b.txt");
    Type("VariableName", "Result");
    OpenTab(1);
    Type("Folder", "/out");
    QTest::keyClick(Field("Due"), Qt::Key_Up);
    QTest::keyClick(Field("Format"), Qt::Key_Down);
    // Count starts disabled, and the clicks on the next line have to enable it before the typing
    // can reach it.
    EXPECT_FALSE(Field("Count")->isEnabled());
    for (const auto* caption : {"&Verbose", "Move", "Linking"}) Press(caption);
    Type("Count", "42");
    QTest::keyClick(Field("Count"), Qt::Key_Up);
    OpenTab(2);
    Type("Notes", "one");
    QTest::keyClick(Field("Notes"), Qt::Key_Return);
    QTest::keyClicks(Field("Notes"), "two");
    Press("Add");
    // Typing on the clicked cell opens a line edit as a child of the table. Return goes to that
    // editor, which commits the text before OK is pressed.
    ClickCell("Defines", 0, 0);
    QTest::keyClicks(Field("Defines"), "X");
    QTest::keyClick(Field("Defines")->findChild<QLineEdit*>(), Qt::Key_Return);
    // The wait handles events and ends as soon as the text arrives; the 100 seconds are merely the
    // limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Field<QLineEdit>("Echoed")->text() == "/out"; }, 100'000));
    QCoreApplication::processEvents();
    Press("OK");
  });
  EXPECT_EQ(result, TModalResult::Ok);

  const Ref<Core::TCZAction> expected = NewSampleAction();
  // The two samples are separate objects, so the ID is carried over to keep identity out of the
  // comparison.
  expected->SetObjectID(action->GetObjectID());
  EXPECT_EQ(StoredFormOf(*action), StoredFormOf(EditThroughModel(*expected)));
  EXPECT_EQ(StoredFormOf(*action).at(u"Echoed"), u"/out");
}

TEST_F(QtBackEnd, FollowsAFormThatChangesWhileItIsOpen) {
  const auto form = New<TForm>();
  TTable& table = form->Add<TTable>(u"Rows");
  table.Columns = {{u"On", TCellKind::Check}, {u"Drop", TCellKind::Button}};
  table.SetLines({u"a", u"b"});
  // The handler deletes the row whose click is still being handled, which the widget has to
  // survive.
  table.OnCellClick += [&](int row, int) { table.DeleteRow(row); };
  TButton& once = form->Add<TButton>(u"Once");
  // The menu item removes the button it belongs to while its own callback is running, then adds a
  // field to the open form.
  once.AddItem(u"Replace me", [&] {
    once.Remove();
    form->Add<TEdit>(u"Later").SetText(u"new");
  });

  const TModalResult result = Show(*form, [&] {
    // Ticks "b" in row 1, then presses the button of row 0. That deletes "a", so "b" moves up to
    // row 0 and must keep its tick.
    ClickCell("Rows", 1, 0);
    ClickCell("Rows", 0, 1);
    EXPECT_EQ(Field<QTableWidget>("Rows")->rowCount(), 1);
    // The click on Once opens a popup that holds up the caller, so the keys which choose its item
    // are queued first.
    QTimer::singleShot(0, [] {
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    });
    Press("Once");
    EXPECT_EQ(Field<QLineEdit>("Later")->text().toStdString(), "new");
    QTest::keyClick(Window, Qt::Key_Escape);
  });
  EXPECT_EQ(result, TModalResult::Cancel);
  EXPECT_EQ(table.Row(0).Text(), u"b");
  EXPECT_TRUE(table.Cell(0).Checked);
}

TEST_F(QtBackEnd, ACellShowsItsWeightAndColourAsTheyChange) {
  const auto form = New<TForm>();
  TTable& table = form->Add<TTable>(u"Rows");
  table.SetLines({u"plain", u"marked"});
  TButton& mark = form->Add<TButton>(u"Mark");
  mark.OnClick += [&] {
    table.Cell(1).Bold = true;
    table.Cell(1).Color = Navy;
  };
  Show(*form, [&] {
    auto* rows = Field<QTableWidget>("Rows");
    EXPECT_FALSE(rows->item(1, 0)->font().bold());
    // NoBrush means that the item sets no colour of its own and the table's default applies.
    EXPECT_EQ(rows->item(1, 0)->foreground().style(), Qt::NoBrush);
    Press("Mark");
    EXPECT_TRUE(rows->item(1, 0)->font().bold());
    EXPECT_EQ(rows->item(1, 0)->foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(rows->item(0, 0)->foreground().style(), Qt::NoBrush);
    QTest::keyClick(Window, Qt::Key_Escape);
  });
}

TEST_F(QtBackEnd, AnotherThreadCanAskAQuestion) {
  bool answer = false;
  std::atomic<bool> isAnswered = false;
  QTimer user;
  // Fires every millisecond and does nothing until the question's window exists.
  QObject::connect(&user, &QTimer::timeout, [&] {
    if ((Window = QApplication::activeModalWidget())) Press("&Yes");
  });
  user.start(1);
  // The asker blocks until it is answered, while the main thread keeps handling events below.
  // `answer` is a plain bool: it is written before the atomic flag and read after the flag is
  // seen. The thread is declared last, so it is joined before the variables it uses go away.
  const std::jthread asker([&] {
    answer = Confirm(u"Go on?");
    isAnswered = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return isAnswered.load(); }, 100'000));
  EXPECT_TRUE(answer);
}

TEST(QtBackEndLibrary, NothingElseNeedsQt) {
  // ldd follows indirect dependencies too. The status is checked first, since a failed command
  // would also print no Qt library.
  const TShellResult libraries =
      Shell("cd '" + ToUtf8(BinaryPath(u".")) + "' && ldd czcmd libNorvik.Core.so libCZForms.so *.bpl *.plugin");
  EXPECT_EQ(libraries.Status, 0) << libraries.Output;
  EXPECT_THAT(libraries.Output, testing::Not(testing::HasSubstr("libQt")));
}

}  // namespace
}  // namespace Norvik::Ui
