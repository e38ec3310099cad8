/*
 * Drives the CD burner options page and its alias dialog from code. Each test sets the machine
 * options as text, reads them into an object with CDOptions, lets a TPageOwner build the page over
 * that object and compares the object's lists after Apply. The alias test also swaps in scripted
 * recorders, so the drive offered is the scripted one, and scripted dialogs that work the form and
 * note each caption or message shown.
 */
#include "Core/Pages/PageOwner.h"
#include "Fixture.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/CDBurner2/Options.h"
#include "PlugIns/CDBurner2/Pages.h"
#include "ScriptedRecorder.h"
#include "Support/ScriptedDialogs.h"

namespace Norvik::CDBurner2 {
namespace {

using Pages = TDiscTest;

TEST_F(Pages, AnAliasWithBlanksSurvivesTheOptionsPage) {
  SetMachineOptions(
      "[CDBurning]\nBurnerAlias0=My Burner\nBurner0=/dev/sr0 PRODUCT\nBurnerAlias1=Test\n"
      "Burner1=stdio:/tmp/a [1].img WARP DRIVE\n");
  const Ref<ICZCDOptions> options = CDOptions();
  const auto owner = New<TPageOwner>(*options, TPageList{CDOptionsFrame});
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->BurnerAliases.GetText(), u"My Burner\r\nTest\r\n");
  EXPECT_EQ(options->BurnerList.GetText(), u"/dev/sr0 PRODUCT\r\nstdio:/tmp/a [1].img WARP DRIVE\r\n");
  // Applying a page that nobody touched has to give back the same text, blanks and brackets
  // included, or the options would count as modified.
  EXPECT_FALSE(options->IsModified());
}

TEST_F(Pages, TheAliasDialogRefusesWhatNoBurnerTextCanHoldAndAddsTheRest) {
  const auto recorders = std::make_shared<TScriptedRecorders>();
  ReplaceRecorders(recorders);
  // ReplaceRecorders is called on no object, and a failing ASSERT_TRUE returns early, so the reset
  // hangs on scope exit to keep the scripted drive out of later tests.
  const Finally restore([] { ReplaceRecorders(nullptr); });
  SetMachineOptions("");
  const Ref<ICZCDOptions> options = CDOptions();
  const auto owner = New<TPageOwner>(*options, TPageList{CDOptionsFrame});
  TScriptedDialogs dialogs;
  dialogs.Forms = {[](Ui::TForm& form) {
    // The first two aliases each bring a message and leave the form open, which lets the loop type
    // the next one; the third is accepted.
    for (const StringView alias : {u"", u"My [1]", u"My Burner"}) {
      form.Find<Ui::TEdit>(u"Alias").SetText(alias);
      Click(form, u"OK");
    }
  }};
  Click(*owner, u"Add");
  EXPECT_EQ(dialogs.Shown,
            (std::vector<String>{u"Define Alias for CD Burner", u"Please define an alias for the selected drive.",
                                 u"Please don't use the characters [ or ]"}));
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->BurnerAliases.GetText(), u"My Burner\r\n");
  EXPECT_EQ(options->BurnerList.GetText(), u"/dev/sr0 SCRIPTED\r\n");

  // The test and the recorder system share this state, so the next scan already returns an empty
  // list.
  recorders->State->IsListed = false;
  dialogs.Shown.clear();
  dialogs.Forms = {[](Ui::TForm& form) {
    form.Find<Ui::TEdit>(u"Alias").SetText(u"Other");
    Click(form, u"OK");
    Click(form, u"Cancel");
  }};
  Click(*owner, u"Add");
  EXPECT_EQ(dialogs.Shown,
            (std::vector<String>{u"Define Alias for CD Burner", u"No CD Burners were found on this computer."}));
}

}  // namespace
}  // namespace Norvik::CDBurner2
