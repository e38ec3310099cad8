// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Core/Actions/ActionService.h"
#include "Core/Options/OptionsService.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Core;
using namespace Testing;
using namespace Ui;
using testing::ElementsAre;

constexpr StringView Package = u"CZSubversion.bpl";

// Gives the names in the order of the pages, so comparing them checks the order of the tabs too.
std::vector<String> PageNames(TPageOwner& owner) {
  std::vector<String> names;
  for (int index = 0; index < owner.GetPageCount(); ++index) names.push_back(owner.GetPage(index).PageName());
  return names;
}

Ref<ICZOptionsObject> Options() {
  return OptionsService().GetOptionsObject(u"Version Control Systems", u"Subversion (SVN)");
}

// Opens the pages of an action from an outline and reads back, through Applied, the text of a
// property as the pages leave it. Dialogs answers the message boxes that a click may open, so its
// Buttons must be set before that click.
class SvnPages : public testing::Test {
 protected:
  TPageOwner& Open(StringView outline) { return FPages.Open(Package, outline); }
  // The result of FindPage is dereferenced unchecked, so the name must be that of an existing
  // page.
  TGroup& Page(TPageOwner& owner, StringView name) { return owner.FindPage(name)->Controls(); }
  String Applied(const String& property) { return FPages.Applied(property); }
  TCZAction& Action() { return FPages.Action(); }

  TScriptedDialogs Dialogs;

 private:
  TOpenedPages FPages;
};

TEST_F(SvnPages, EachActionHasItsTabsAndTheOptionsTheirs) {
  const std::vector<String> two{u"Details", u"General Options"};
  const std::pair<StringView, std::vector<String>> cases[] = {
      {u"svn.add", two},
      {u"svn.cleanup", {u"Command Options", u"General Options"}},
      {u"svn.delete", {u"Delete Options", u"General Options"}},
      {u"svn.status", two},
      {u"svn.generic", {u"Details"}},
      {u"svn.pinexternal", {u"Details"}},
  };
  for (const auto& [action, names] : cases) EXPECT_EQ(PageNames(Open(action)), names) << ToUtf8(action);
  // The options have no outline to open, so their pages are built straight from the options
  // object. The loop above has opened the package by then, which Options() relies on.
  const auto owner = New<TPageOwner>(*Options());
  EXPECT_THAT(PageNames(*owner), ElementsAre(u"Global Options", u"Utility Options", u"Repository Defaults"));
}

TEST_F(SvnPages, StatusStoresItsConditionsByTheirNames) {
  TGroup& page = Page(Open(u"svn.status"), u"Details");
  // The list shows readable names, while the property stores the identifier: entry 3 reads "Total
  // Items Added" and is kept as fcTotalItemsAdded.
  page.Find<TChoice>(u"FailCond1").Choose(3);
  EXPECT_EQ(page.Find<TChoice>(u"FailCond1").GetText(), u"Total Items Added");
  page.Find<TChoice>(u"FailLogic1").Choose(3);
  EXPECT_EQ(page.Find<TChoice>(u"FailLogic1").GetText(), u"Greater than");
  page.Find<TNumber>(u"FailCondCount1").Type(5);
  // There is one property for both choices, so picking OR shows as FailComparisonLogicAND being
  // False.
  Click(page, u"OR terms");
  EXPECT_EQ(Applied(u"FailCond1"), u"fcTotalItemsAdded");
  EXPECT_EQ(Applied(u"FailLogic1"), u"flGT");
  EXPECT_EQ(Applied(u"FailCondCount1"), u"5");
  EXPECT_EQ(Applied(u"FailComparisonLogicAND"), u"False");
}

TEST_F(SvnPages, SwitchShowsSourceOnlyForRelocate) {
  TPageOwner& owner = Open(u"svn.switch Relocate=false Source=svn://old/r Destination=svn://new/r");
  TGroup& page = Page(owner, u"Details");
  auto& source = page.Find<TEdit>(u"Source");
  // Without Relocate the field is empty and disabled, but the value is not lost: applying the page
  // must not overwrite Source with the empty text on show.
  EXPECT_EQ(source.GetText(), u"");
  EXPECT_FALSE(source.IsEnabled());
  EXPECT_EQ(Applied(u"Source"), u"svn://old/r");

  TGroup& again = Page(Open(u"svn.switch Relocate=false Source=svn://old/r"), u"Details");
  // Checking Relocate brings the hidden value back into the field, and from then on what is typed
  // there is what gets stored.
  Click(again, u"Relocate");
  EXPECT_EQ(again.Find<TEdit>(u"Source").GetText(), u"svn://old/r");
  again.Find<TEdit>(u"Source").Type(u"svn://other/r");
  EXPECT_EQ(Applied(u"Source"), u"svn://other/r");
}

TEST_F(SvnPages, HiddenSwitchesKeepTheirValues) {
  TGroup& page = Page(Open(u"svn.export NonInteractive=false"), u"General Options");
  // Export has no use for this switch on its page, but a False from the outline must survive
  // applying.
  EXPECT_FALSE(page.Find(u"NonInteractive").IsVisible());
  EXPECT_TRUE(page.Find(u"Force").IsVisible());
  EXPECT_EQ(Applied(u"NonInteractive"), u"False");
  // Unchecking NonInteractive by hand opens a warning, as the next test shows. Loading a False
  // value must not.
  EXPECT_TRUE(Dialogs.Shown.empty());

  // Switch shows a commit message file that it does not publish, and keeps it in its switches.
  TGroup& switchPage = Page(Open(u"svn.switch"), u"General Options");
  EXPECT_TRUE(switchPage.Find(u"ArgsFile").IsVisible());
}

TEST_F(SvnPages, SwitchesThatExcludeEachOtherOrAreRisky) {
  TGroup& page = Page(Open(u"svn.import NonInteractive=true NoAutoProperties=true"), u"General Options");
  auto& nonInteractive = page.Find<TCheck>(u"NonInteractive");
  // Cancel takes the click back and leaves the box checked; with Ok below, the same click goes
  // through. Cancel is also the default button, so a hasty Enter changes nothing.
  Dialogs.Buttons = {TModalResult::Cancel};
  Click(page, u"NonInteractive");
  EXPECT_TRUE(nonInteractive.IsChecked());
  EXPECT_EQ(Dialogs.LastMessage.Title, u" Usage Warning");
  EXPECT_EQ(Dialogs.LastMessage.DefaultResult(), TModalResult::Cancel);
  Dialogs.Buttons = {TModalResult::Ok};
  Click(page, u"NonInteractive");
  EXPECT_FALSE(nonInteractive.IsChecked());

  auto& autoProps = page.Find<TCheck>(u"AutoProperties");
  auto& noAutoProps = page.Find<TCheck>(u"NoAutoProperties");
  // NoAutoProperties is on from the outline. Checking either box clears the other, in both
  // directions, so the two can never be passed together.
  Click(page, u"AutoProperties");
  EXPECT_FALSE(noAutoProps.IsChecked());
  Click(page, u"NoAutoProperties");
  EXPECT_FALSE(autoProps.IsChecked());
  EXPECT_EQ(Applied(u"NonInteractive"), u"False");
}

TEST_F(SvnPages, CommitWarnsOfAnEmptyMessageButTakesIt) {
  TPageOwner& owner = Open(u"svn.commit");
  // The warning is shown, but Validate still returns true, so the page can be left with an empty
  // message.
  EXPECT_TRUE(owner.Validate());
  EXPECT_THAT(Dialogs.Shown, ElementsAre(u"Warning: the commit message is empty"));
}

TEST_F(SvnPages, RepositoryDefaultsComposeTheRepositoryOfNewActions) {
  // This test does not go through Open, so it has to load the package itself before asking for its
  // options.
  LoadPlugInWithPages(Package);
  const Ref<ICZOptionsObject> options = Options();
  // The checkout at the end runs the real client and needs its folder.
  options->ClassType().GetProperty(u"SubversionLocation").SetValue(*options, u"/usr/bin");
  Shell("mkdir T && svnadmin create 'T/my repo'");
  const auto owner = New<TPageOwner>(*options);
  TGroup& page = owner->FindPage(u"Repository Defaults")->Controls();
  // Entry 3 is svn and entry 0 is file. The label is composed anew after each change, so it can be
  // checked between the steps.
  page.Find<TChoice>(u"Method").Choose(3);
  page.Find<TEdit>(u"Host").Type(u"server");
  page.Find<TEdit>(u"Path").Type(u"repos");
  EXPECT_EQ(page.Find<TLabel>(u"ConnectString").Caption, u"svn://server/repos");
  Click(page, u"Use SSH tunnel");
  // Port 22, the default of SSH, does not appear in the composed URL.
  page.Find<TNumber>(u"Port").Type(22);
  EXPECT_EQ(page.Find<TLabel>(u"ConnectString").Caption, u"svn+ssh://server/repos");
  page.Find<TChoice>(u"Method").Choose(1);
  // Method 1 needs a host, and without one the URL is empty instead of half composed.
  page.Find<TEdit>(u"Host").Type(u"");
  EXPECT_EQ(page.Find<TLabel>(u"ConnectString").Caption, u"");
  page.Find<TChoice>(u"Method").Choose(0);
  EXPECT_EQ(page.Find<TEdit>(u"Host").GetText(), u"localhost/");
  // The folder has a blank in its name, which the stored URL must write as %%20.
  page.Find<TEdit>(u"Path").Type(TestPath(u"T/my repo"));
  ASSERT_TRUE(owner->Apply());
  const String repository = options->ClassType().GetProperty(u"DefaultRepository").GetValue(*options).AsString();
  EXPECT_EQ(repository, u"file:///" + ReplaceAll(TestPath(u"T/my repo"), u" ", u"%%20"));

  // The outline names no Source, so the checkout succeeds just because the action takes
  // DefaultRepository.
  TTestRun run(u"svn.checkout WorkFolder=%TestFolder% Destination=wc");
  EXPECT_TRUE(run.Build()) << testing::PrintToString(run.Log());
  EXPECT_TRUE(TestPathExists(u"wc/.svn"));

  // What does not parse shows the parts.
  options->ClassType().GetProperty(u"DefaultRepository").SetValue(*options, u"nothing");
  // A new owner reads the options afresh. "nothing" cannot be split into fields, so the path and
  // method come from the parts that Apply stored earlier.
  const auto reopened = New<TPageOwner>(*options);
  TGroup& shown = reopened->FindPage(u"Repository Defaults")->Controls();
  EXPECT_EQ(shown.Find<TEdit>(u"Path").GetText(), TestPath(u"T/my repo"));
  EXPECT_EQ(shown.Find<TChoice>(u"Method").GetText(), u"file");
}

}  // namespace
}  // namespace Norvik::SubversionPackage
