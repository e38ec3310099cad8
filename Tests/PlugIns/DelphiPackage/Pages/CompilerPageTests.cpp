/*
 * Works the Compiler page of the compile action and its warnings dialog as a user would, with
 * clicks and typed text, then reads back the stored form through `Applied`. The dialog is answered
 * by a function placed in `TScriptedDialogs::Forms`, which has to be there before the click that
 * opens the dialog. The last two tests leave the page out: one feeds stored changes straight to
 * the dialog, the other compares the list file with the table. The dialog's rows and the file's
 * lines both number 79, and index 47 is the same warning in both.
 */
#include "PagesFixture.h"
#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"
#include "PlugIns/DelphiPackage/Pages/CompilerWarningsForm.h"
#include "PlugIns/DelphiPackage/Pages/EditFrame.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::ElementsAre;

/// The captions of what can be used on a page.
std::vector<String> EnabledOn(Ui::TGroup& page) {
  std::vector<String> enabled;
  page.ForEach([&](Ui::TControl& control) {
    // Groups and controls without a caption are passed over, so a page that is switched off yields
    // nothing but its notice.
    if (&control != &page && control.IsEnabled() && control.IsVisible() && !control.Caption.empty() &&
        !dynamic_cast<Ui::TGroup*>(&control))
      enabled.push_back(control.Caption);
  });
  return enabled;
}

TEST(DelphiCompilerPage, IsDisabledWhileTheCompilerSettingsComeFromTheProject) {
  TCompilerPages pages(u"DelphiVersion=Delphi11 ReferenceInfo=False");
  Ui::TGroup& compiler = pages.Page(u"Compiler");
  const std::vector<String> before = EnabledOn(compiler);
  EXPECT_THAT(before, testing::Contains(u"&Optimization"));
  EXPECT_THAT(before, testing::Not(testing::Contains(u"De&finitions only")));

  Click(pages.Page(u"Project"), u"Load settings from project File :");
  Click(pages.Page(u"Project"), u"Compiler");
  EXPECT_THAT(EnabledOn(compiler), ElementsAre(DisabledNotice));
  Click(pages.Page(u"Project"), u"Compiler");
  // Clearing the box has to bring back the exact earlier list, not enable everything:
  // `De&finitions only` was off before and stays off.
  EXPECT_EQ(EnabledOn(compiler), before);
  Click(pages.Page(u"Project"), u"Compiler");
  EXPECT_EQ(pages.Applied(u"UseProjectSettings"), u"[usCompiler]");
}

TEST(DelphiCompilerPage, AnOlderVersionStoresOnlyWhetherRecordsAreAligned) {
  TCompilerPages pages(u"DelphiVersion=Delphi2007",
                       [](TDelphiCompilerAction& action) { action.Options->RecordFieldAlign = TFieldAlign::fa4; });
  Ui::TGroup& compiler = pages.Page(u"Compiler");
  EXPECT_TRUE(compiler.Find(u"RecordFieldAlign").IsVisible());
  EXPECT_FALSE(compiler.Find(u"RecordAlign").IsVisible());
  EXPECT_EQ(compiler.Find<Ui::TChoice>(u"RecordFieldAlign").GetText(), u"4");
  pages.Page(u"Project").Find<Ui::TChoice>(u"DelphiVersion").Type(u"Delphi 5");
  EXPECT_TRUE(compiler.Find(u"RecordAlign").IsVisible());
  EXPECT_FALSE(compiler.Find(u"Warnings").IsEnabled());
  // Delphi 5 shows a plain box in place of the choice of sizes, so the stored 4 becomes 8, the
  // value for aligned.
  EXPECT_EQ(pages.Applied(u"Options.RecordFieldAlign"), u"fa8");
}

TEST(DelphiCompilerPage, TheWarningsDialogKeepsWhatDiffersFromTheDefaults) {
  TCompilerPages pages(u"DelphiVersion=Delphi11");
  TScriptedDialogs dialogs;
  dialogs.Forms = {[](Ui::TForm& form) {
    auto& rows = form.Find<Ui::TTable>(u"Warnings");
    ASSERT_EQ(rows.Count(), 79);
    EXPECT_EQ(rows.Row(47).Text(), u"Unsafe type");
    EXPECT_EQ(rows.Row(47).Text(1), u"False");
    EXPECT_FALSE(rows.Cell(47, 1).Bold);
    rows.TypeCell(0, 1, u"Error");
    EXPECT_TRUE(rows.Cell(0, 1).Bold);
    EXPECT_EQ(rows.Cell(0, 1).Color, Ui::Navy);
    rows.TypeCell(48, 1, u"True");
    Click(form, u"&OK");
  }};
  Click(pages.Page(u"Compiler"), u"Warnings");
  // The number is the choice: 1 for True, 2 for Error. The sign before the name does not follow
  // it: `UNSAFE_CODE` is switched on here and still has `-w-`.
  EXPECT_EQ(pages.Applied(u"Options.CompilerWarnings"), u"-w+SYMBOL_DEPRECATED=2\r\n-w-UNSAFE_CODE=1\r\n");

  // A warning set back to its default is dropped.
  dialogs.Forms = {[](Ui::TForm& form) {
    auto& rows = form.Find<Ui::TTable>(u"Warnings");
    EXPECT_EQ(rows.Row(0).Text(1), u"Error");
    rows.TypeCell(0, 1, u"True");
    EXPECT_FALSE(rows.Cell(0, 1).Bold);
    Click(form, u"&OK");
  }};
  Click(pages.Page(u"Compiler"), u"Warnings");
  EXPECT_EQ(pages.Applied(u"Options.CompilerWarnings"), u"-w-UNSAFE_CODE=1\r\n");
}

TEST(DelphiCompilerWarnings, MatchNamesAfterTheirPrefix) {
  const TStringList all = WarningListOfTable();
  const auto dialog = New<TDelphiCompilerWarningsForm>(u"Compiler Warnings", 650, all);
  dialog->ApplyChanges(TStringList::FromText(u"-w^SYMBOL_DEPRECATED=2\r\n-w+UNSAFE_TYPE=1\r\n-w+NOSUCH=1\r\n"));
  // Names decide the match: the odd `^` is replaced by the table's own sign, and the unknown
  // `NOSUCH` is dropped.
  EXPECT_EQ(dialog->GetChanges().GetText(), u"-w+SYMBOL_DEPRECATED=2\r\n-w-UNSAFE_TYPE=1\r\n");
  dialog->ApplyChanges(TStringList::FromText(u"-w+UNSAFE_TYPE=0\r\n"));
  // A value of 0 is the default of `UNSAFE_TYPE`, so it is dropped, while the change from the
  // earlier call stays because calls add up.
  EXPECT_EQ(dialog->GetChanges().GetText(), u"-w+SYMBOL_DEPRECATED=2\r\n");
  Click(*dialog, u"&Defaults");
  EXPECT_EQ(dialog->GetChanges().Count(), 0);
}

TEST(DelphiCompilerWarnings, TheListBesideTheProgramIsTheTable) {
  LoadPlugInWithPages(u"CZDelphiW32.bpl");
  const TStringList lines =
      TStringList::FromText(DecodeText(Os::ReadFileBytes(WarningListFileName(), Os::ReadBounds::TextFile)).Text);
  EXPECT_EQ(lines.Count(), 79);
  EXPECT_EQ(lines[47], u"-w-UNSAFE_TYPE=Unsafe type|0");
  EXPECT_EQ(lines.GetText(), WarningListOfTable().GetText());
  EXPECT_EQ(ReadWarningList().GetText(), lines.GetText());
}

}  // namespace
}  // namespace Norvik::DelphiPackage
