// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestClock.h"
#include "Support/TestRun.h"

namespace Norvik::FilePackage {
namespace {

using namespace Core;
using namespace Testing;

// Opens an action's property pages from a line of script, works the controls as a user would and
// reads back the property text that would be applied.
class ToolPages : public testing::Test {
 protected:
  TPageOwner& Open(StringView action) { return FPages.Open(u"CZFile.bpl", action); }
  String Applied(const String& property) { return FPages.Applied(property); }

 private:
  TOpenedPages FPages;
};

TEST_F(ToolPages, RobocopyShowsTwoSetsInThreeStates) {
  using enum Ui::TCheckState;
  Ui::TGroup& page =
      Open(u"robocopy.copy SetAttribInCopiedFiles=[aReadOnly,aArchive] TurnOffAttribInCopiedFiles=[aSystem,aArchive]")
          .FindPage(u"Options")
          ->Controls();
  // An attribute in the first set alone shows as checked and one in the second alone as unchecked.
  // Archive is in both and Hidden in neither, and both of these show as grayed.
  for (const auto& [caption, state] :
       {std::pair{u"Read only", Checked}, {u"System", Unchecked}, {u"Archive", Grayed}, {u"Hidden", Grayed}})
    EXPECT_EQ(page.Find<Ui::TCheck>(caption).GetState(), state);
  // A click takes Read only from checked to unchecked and Hidden from grayed to checked. Archive,
  // still grayed, is written to neither set, although it was read from both.
  Click(page, u"Read only");
  Click(page, u"Hidden");
  EXPECT_EQ(Applied(u"SetAttribInCopiedFiles"), u"[aHidden]");
  EXPECT_EQ(Applied(u"TurnOffAttribInCopiedFiles"), u"[aReadOnly,aSystem]");
}

TEST_F(ToolPages, AnIniValueIsCarriedFromTypeToType) {
  TPageOwner& page = Open(u"ini.write NewValue=5");
  // Each step starts from the value that the one before left, so the order matters: 5 becomes
  // True, and True goes back to 1, not 5. As a string, "1" then turns into False.
  for (const auto& [type, value] : {std::pair{u"Integer", u"5"},
                                    {u"Boolean", u"True"},
                                    {u"Integer", u"1"},
                                    {u"String", u"1"},
                                    {u"Boolean", u"False"}}) {
    Click(page, type);
    EXPECT_EQ(Applied(u"NewValue"), value);
  }
}

TEST_F(ToolPages, ARunHasACodePageAndLogsOnlyWhenItWaits) {
  TPageOwner& page = Open(u"program.run OutputCodePage=1251");
  EXPECT_TRUE(page.Find(u"OutputCodePage").IsVisible());
  // The typed name is stored as its number, 65001.
  page.Find<Ui::TChoice>(u"Output Codepage").Type(u"UTF8");
  // The click turns waiting off. There is then no return code to check, and logging must go off
  // with it.
  Click(page, u"WaitForCompletion");
  EXPECT_FALSE(page.Find(u"ReturnCodeToCheck").IsEnabled());
  EXPECT_EQ(Applied(u"OutputCodePage"), u"65001");
  EXPECT_THAT(Applied(u"LogOutput"), testing::AnyOf(u"False", u"false"));
}

TEST_F(ToolPages, ABadClassIDIsFlaggedAfterAPause) {
  TTestClock clock;
  TPageOwner& page = Open(u"com.ifregistered");
  const Ui::TControl& warning = page.Find(u"Warning : This does not appear to be a valid GUID");
  page.Find<Ui::TEdit>(u"CLSID").Type(u"123");
  // Half-typed text is not flagged at once; the warning needs both the 500 milliseconds and a run
  // of the timers.
  EXPECT_FALSE(warning.IsVisible());
  EXPECT_TRUE(page.Find<Ui::TCheck>(u"Identify by class ID (GUID)").IsChecked());
  clock.Advance(Os::TMilliSeconds(500));
  page.RunTimers();
  EXPECT_TRUE(warning.IsVisible());
  // A variable between percent signs is accepted, and the warning goes at once, without another
  // run of the timers.
  page.Find<Ui::TEdit>(u"CLSID").Type(u"%Id%");
  EXPECT_FALSE(warning.IsVisible());
}

}  // namespace
}  // namespace Norvik::FilePackage
