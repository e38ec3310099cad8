/*
 * Drives the list and path editors as a user would, through their captions and keys, and checks
 * the text they hand back. The modal ones run inside the call that opens them, so a test first
 * queues the work and the closing button with InNextForm, and the answers to nested dialogs in
 * Dialogs. The file list editor and the page frame are created directly and clicked from outside.
 */
#include "Core/Pages/PageOwner.h"
#include "Forms/CheckListForm.h"
#include "Forms/FileListEditor.h"
#include "Forms/FilesAndDirListFrame.h"
#include "Forms/PathEditor.h"
#include "Forms/SelectDirOrFile.h"
#include "Support/ActionDriver.h"
#include "Support/ScriptedDialogs.h"

namespace Norvik::Forms {
namespace {

using namespace Testing;
using namespace Ui;
using testing::ElementsAre;
using TWork = std::function<void(TForm&)>;

class Editors : public TActionTest {
 protected:
  // Must be called before the form opens. The handler copies its captures, so it doesn't depend on
  // this call's arguments when the form runs it later.
  void InNextForm(const TWork& work, StringView closeWith = u"OK") {
    Dialogs.Forms = {[=](TForm& form) {
      if (work) work(form);
      Click(form, closeWith);
    }};
  }
  String Edited(String path, const TWork& work = {}, StringView closeWith = u"OK") {
    InNextForm(work, closeWith);
    EditPath(&Add(), path, u"Paths", u"All", {}, 0, u';', TCZPathEditOptions::poSelectDir);
    return path;
  }

  TScriptedDialogs Dialogs;
};

TEST_F(Editors, PathEditorSplitsEditsAndJoins) {
  // OK drops an empty part at either end but keeps one in the middle; Cancel returns the text
  // untouched, even its leading separator.
  EXPECT_EQ(Edited(u"a;;b"), u"a;;b");
  EXPECT_EQ(Edited(u";a"), u"a");
  EXPECT_EQ(Edited(u"a;"), u"a");
  EXPECT_EQ(Edited(u";a", {}, u"Cancel"), u";a");

  const auto work = [&](TForm& form) {
    auto& rows = form.Find<TTable>(u"Paths");
    // "A" is refused as a duplicate of "a", and "/d" is added, giving a;b;c;/d. Moving the first
    // row up does nothing, and down gives b;a;c;/d. Replace turns a into x, and Delete removes c,
    // leaving the index on /d.
    form.Find<TEdit>(u"Entry").Type(u"A");
    Click(form, u"Add");
    Dialogs.Texts = {u"/d"};
    Click(form, u"Browse...");
    Click(form, u"Add");
    rows.ClickRows({0});
    for (const auto* button : {u"Move &Up", u"Move Do&wn"}) Click(form, button);
    form.Find<TEdit>(u"Entry").Type(u"x");
    Click(form, u"Replace");
    rows.ClickRows({2});
    rows.ReleaseKey(TKey::Delete);
    EXPECT_EQ(rows.GetIndex(), 2);
  };
  EXPECT_EQ(Edited(u"a;b;c", work), u"b;x;/d");
  EXPECT_THAT(Dialogs.Shown, testing::Contains(u"You can't add duplicate items"));
}

TEST_F(Editors, PathHintsExpandButHidePasswords) {
  Define(u"Sdk", u"/sdk");
  Define(u"Secret", u"hunter2", Core::TVariableType::btPassword);
  Edited({}, [](TForm& form) {
    auto& entry = form.Find<TEdit>(u"Entry");
    entry.Type(u"%Sdk%/%Secret%");
    EXPECT_THAT(entry.RequestHint().Text, testing::AllOf(BeginsWith(u"/sdk/"), testing::Not(HasText(u"hunter2"))));
    entry.Type(u"%Unknown%");
    EXPECT_EQ(entry.RequestHint().Background, 8421631u);
  });
}

TEST_F(Editors, CheckListGivesWhatDiffersFromTheDefaults) {
  const auto changesAfter = [&](const TWork& work, StringView closeWith = u"OK") {
    TStringList changes = {u"B=maybe", u"Z=1"};
    InNextForm(work, closeWith);
    DisplayCheckListForm(u"Options", 0, changes, {u"A=Alpha|1", u"B=Beta|0"});
    return changes.GetCommaText();
  };
  // The defaults are A=1 and B=0. "maybe" counts as checked, so B differs and is returned as 1,
  // while Z is dropped because no item has that name.
  EXPECT_EQ(changesAfter({}), u"B=1");
  EXPECT_EQ(changesAfter({}, u"Cancel"), u"B=maybe,Z=1");
  EXPECT_EQ(changesAfter([](TForm& form) { Click(form, u"&Defaults"); }), u"");
  EXPECT_EQ(changesAfter([](TForm& form) {
              form.Find<TTable>(u"Options").ClickCell(0);
              EXPECT_EQ(dynamic_cast<TCheckListDialog&>(form).GetList().GetCommaText(), u"A=Alpha|0,B=Beta|1");
            }),
            u"A=0,B=1");
}

TEST_F(Editors, SelectFileOrDirectoryWritesItsSelectionAlsoOnCancel) {
  String selection = u"/missing/file";
  InNextForm([](TForm& form) { form.Find<TFiles>(u"ShellTree").OpenFolder(TestFolder()); }, u"Cancel");
  EXPECT_FALSE(SelectFileOrDirectory(u"Pick", selection, u"*.*"));
  // The False above tells only of the cancel: the caller's string has changed, so a caller that
  // needs the old path must keep a copy.
  EXPECT_EQ(selection, TestFolder());
}

TEST_F(Editors, FileListEditorSplitsAtCommas) {
  const auto editor = New<TFileListEditor>();
  editor->Find<TEdit>(u"Entry").Type(u"one name");
  Click(*editor, u"Add");
  Dialogs.Files = {{{u"/a b.txt", u"/c.txt"}}};
  Click(*editor, u"Browse...");
  Click(*editor, u"Add");
  EXPECT_THAT(editor->GetFiles().Lines(), ElementsAre(u"one name", u"/a b.txt", u"/c.txt"));
}

TEST_F(Editors, FilesAndFoldersFrameAsksBeforeItAddsOrEdits) {
  const auto describe = [](Core::TPageBuilder& page) {
    FilesAndDirList(page, u"ActionComment").CheckFileName = [](String& text) { return !Contains(text, u"no"); };
  };
  Core::TCZAction& action = Add();
  const auto owner = New<Core::TPageOwner>(action, Core::TPageList{describe});
  Dialogs.Files = {{{u"/a", u"/A", u"/no", u"/b"}}};
  Dialogs.Texts = {u"/no", u"*.bak", u"/a2", u""};
  for (const auto* item : {u"Files...", u"Folder...", u"Other..."}) Click(*owner, item);
  // The first edit turns "/a" into "/a2", which moves to the end. That leaves "/b" in row 0, and
  // the empty answer to the second edit removes it.
  for (int edits = 0; edits < 2; ++edits) {
    owner->Find<TTable>(u"ActionComment").ClickRows({0});
    Click(*owner, u"Edit");
  }
  Click(*owner, u"OK");
  EXPECT_EQ(action.ActionComment, u"/no/*.*\r\n*.bak\r\n/a2\r\n");
}

}  // namespace
}  // namespace Norvik::Forms
