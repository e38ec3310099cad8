/*
 * Edits the pages of compile actions the way a user would and checks what ends up in the action.
 * An outline is turned into a project, its first action is given a page owner, and the values are
 * read both from the controls and from the stored form. Answers to dialogs are queued before the
 * click that opens them, because the dialog runs inside that click. The last test goes through a
 * property editor instead, which writes to the action without an Apply.
 */
#include "Core/Pages/PropertyEditors.h"
#include "Platform/Text/Conversions.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::DotNetFrameWork {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

TEST(CompilerPages, TheResourceListEditorJoinsItsRows) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  const Ref<ICZProject> project = ProjectFromOutline(u"csharp.compile Files=a.cs ProjectDir=/tmp");
  const Ref<TCZAction> action = project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  const auto owner = New<TPageOwner>(*action);
  Ui::TGroup& page = owner->FindPage(u"Resources")->Controls();
  TScriptedDialogs dialogs;
  // The picks are used up in order: the click on the first cell of row 0 takes a.bmp, the one on
  // row 1 takes b.res.
  dialogs.Files = {{{u"a.bmp"}}, {{u"b.res"}}};
  dialogs.Forms = {[](Ui::TForm& form) {
    auto& rows = form.Find<Ui::TTable>(u"Resources");
    // The form opens with a blank row to fill, so Add has to wait until that row is used.
    EXPECT_FALSE(form.Find(u"&Add").IsEnabled());
    rows.ClickCell(0, 0);
    rows.TypeCell(0, 1, u"Images.a");
    Click(form, u"&Add");
    rows.ClickCell(1, 0);
    Click(form, u"OK");
  }};
  Click(page, u"EditLinkResources");
  // A row with a name becomes "file=name" and one without becomes the bare file, with commas
  // between rows. OK changes the edit; the action follows only at Apply.
  EXPECT_EQ(page.Find<Ui::TEdit>(u"LinkResources").GetText(), u"a.bmp=Images.a,b.res");
  EXPECT_TRUE(owner->Apply());
  EXPECT_EQ(StoredFormOf(*action).at(u"LinkResources"), u"a.bmp=Images.a,b.res");

  // Reopening the form splits the text into two rows again. The deletion is seen inside the form,
  // but Cancel must leave the edit as it was.
  dialogs.Forms = {[](Ui::TForm& form) {
    auto& rows = form.Find<Ui::TTable>(u"Resources");
    EXPECT_EQ(rows.Count(), 2);
    rows.ClickRows({0});
    Click(form, u"&Delete");
    EXPECT_EQ(rows.Row(0).Text(), u"b.res");
    Click(form, u"Cancel");
  }};
  Click(page, u"EditLinkResources");
  EXPECT_EQ(page.Find<Ui::TEdit>(u"LinkResources").GetText(), u"a.bmp=Images.a,b.res");
}

TEST(CompilerPages, TheCodePagePickerNamesWhatItOffers) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  const Ref<ICZProject> project = ProjectFromOutline(u"csharp.compile Files=a.cs ProjectDir=/tmp CodePage=1252");
  const Ref<TCZAction> action = project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  const auto owner = New<TPageOwner>(*action);
  owner->ActivatePage(1);
  Ui::TGroup& page = owner->FindPage(u"Options")->Controls();
  EXPECT_EQ(page.Find(u"CodePageName").Caption, u"ANSI - Latin I");
  // Text that is no number is shown as code page 0, while an empty edit shows no name at all.
  page.Find<Ui::TEdit>(u"CodePage").Type(u"x");
  EXPECT_EQ(page.Find(u"CodePageName").Caption, TUnicodeUtils::CodePageToString(0));
  page.Find<Ui::TEdit>(u"CodePage").Type(u"");
  EXPECT_EQ(page.Find(u"CodePageName").Caption, u"");

  TScriptedDialogs dialogs;
  dialogs.Forms = {[](Ui::TForm& form) {
    EXPECT_EQ(form.Caption, u"Choose a Code page");
    auto& list = form.Find<Ui::TTable>(u"Available code pages");
    // With no row selected, OK gives a message and leaves the result at None, so the form stays
    // open for the second try.
    Click(form, u"OK");
    EXPECT_EQ(form.GetResult(), Ui::TModalResult::None);
    // The row is looked up by its number, so its position and the wording after the dash do not
    // matter. The assertion stops a click past the end when it is not found.
    int row = 0;
    while (row < list.Count() && !list.Row(row).Text().starts_with(u"28591 - ")) ++row;
    ASSERT_LT(row, list.Count());
    list.ClickRows({row});
    Click(form, u"OK");
  }};
  Click(page, u"PickCodePage");
  EXPECT_THAT(dialogs.Shown, testing::Contains(u"Please select a code page."));
  EXPECT_EQ(page.Find<Ui::TEdit>(u"CodePage").GetText(), u"28591");
}

TEST(CompilerPages, TheGridChoosesTheProjectOfACSharpProjectAmongItsKind) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(u"CZDotNetFrameWork.bpl", u"csproj.compile ProjectFile=old/App.csproj");
  ASSERT_TRUE(owner.FindPage(u"C# Project"));
  const std::unique_ptr<TDCDsgnPropertyEditor> editor = CreatePropertyEditor(pages.Action(), u"ProjectFile");
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->GetAttributes().Contains(TDCDsgnPropertyAttribute::paDialog));
  TScriptedDialogs dialogs;
  dialogs.Files = {{{u"/src/App.csproj"}}};
  editor->Edit();
  EXPECT_EQ(dialogs.LastFileDialog.Title, u"Select Project File");
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"C# Projects (*.csproj)|*.csproj");
  EXPECT_EQ(dialogs.LastFileDialog.DefaultExt, u"csproj");
  // The dialog starts from the stored value, still relative.
  EXPECT_EQ(dialogs.LastFileDialog.FileName, u"old/App.csproj");
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"ProjectFile"), u"/src/App.csproj");
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
