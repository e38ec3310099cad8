// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Core/Actions/ActionService.h"
#include "Core/Pages/PropertyEditors.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

class HMPages : public testing::Test {
 protected:
  TPageOwner& Open(StringView action) { return *(FOwner = &FPages.Open(u"CZHelpAndManual3.bpl", action)); }
  String Applied(const String& property) { return FPages.Applied(property); }
  std::vector<String> PageNames() const {
    std::vector<String> names;
    for (int index = 0; index < FOwner->GetPageCount(); ++index) names.push_back(FOwner->GetPage(index).PageName());
    return names;
  }
  /// The texts of the checked rows of an include-options list.
  static std::vector<String> Checked(Ui::TTable& list) {
    std::vector<String> texts;
    for (const Ui::TRow& row : list.Rows) {
      if (row.Cells[0].Checked) texts.push_back(row.Text());
    }
    return texts;
  }

 private:
  TOpenedPages FPages;
  TPageOwner* FOwner{nullptr};
};

TEST_F(HMPages, EachActionHasItsTabs) {
  const std::vector<String> common{
      u"Options",     u"WinHelp Options",         u"HTMLHelp Options",   u"Browser Help Options",
      u"PDF Options", u"MS Help 2.0/3.0 Options", u"RTF Manual Options", u"eWriter Exe Options"};
  Open(u"helpmanual3.build");
  EXPECT_EQ(PageNames(), common);
  Open(u"helpmanual.build");
  std::vector<String> second = common;
  second.insert(second.end(), {u"eWriter eBook Options", u"Mobi Help Options", u"Docx Help Options"});
  EXPECT_EQ(PageNames(), second);
}

TEST_F(HMPages, TheVersionOffersItsFormats) {
  TPageOwner& owner = Open(u"helpmanual.build HMVersion=hm6 CompileWinHelp=true CompileRTF=true CompileEPub=true");
  Ui::TGroup& page = owner.FindPage(u"Options")->Controls();
  const auto visible = [&](StringView box) { return page.Find(box).IsVisible(); };
  EXPECT_TRUE(visible(u"CompileEPub"));
  EXPECT_FALSE(visible(u"CompileMobiHelp"));

  page.Find<Ui::TChoice>(u"HMVersion").Choose(4);  // 7.0
  EXPECT_FALSE(visible(u"CompileWinHelp"));
  EXPECT_FALSE(visible(u"CompileRTF"));
  EXPECT_TRUE(visible(u"CompileMobiHelp"));
  EXPECT_TRUE(visible(u"CompileDocxHelp"));
  Click(page, u"CompileMobiHelp");
  EXPECT_EQ(Applied(u"CompileWinHelp"), u"False");
  EXPECT_EQ(Applied(u"CompileRTF"), u"False");
  EXPECT_EQ(Applied(u"CompileEPub"), u"True");
  EXPECT_EQ(Applied(u"HMVersion"), u"hm7");

  page.Find<Ui::TChoice>(u"HMVersion").Choose(3);  // 6.0
  EXPECT_EQ(Applied(u"CompileMobiHelp"), u"False");
  page.Find<Ui::TChoice>(u"HMVersion").Choose(2);  // 5.3
  EXPECT_EQ(Applied(u"CompileEPub"), u"False");
}

TEST_F(HMPages, TheFirstActionHasNoVersion) {
  TPageOwner& owner = Open(u"helpmanual3.build CompileWinHelp=true");
  Ui::TGroup& page = owner.FindPage(u"Options")->Controls();
  EXPECT_FALSE(page.Find(u"HMVersion").IsVisible());
  EXPECT_FALSE(page.Find(u"CompileEPub").IsVisible());
  EXPECT_TRUE(page.Find(u"CompileWinHelp").IsVisible());
  EXPECT_EQ(Applied(u"HMVersion"), u"hm3");
  EXPECT_EQ(Applied(u"CompileWinHelp"), u"True");

  TScriptedDialogs dialogs;
  dialogs.Files.push_back({{TestPath(u"a.hm3")}});
  page.Find<Ui::TEdit>(u"ProjectFile").Find<Ui::TButton>(u"File...").Click();
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"Help & Manual3 Files(*.hm3)|*.hm3");
  EXPECT_EQ(Applied(u"ProjectFile"), TestPath(u"a.hm3"));
}

TEST_F(HMPages, AMaskReadsBackAsItWas) {
  TPageOwner& owner = Open(u"helpmanual3.build WinHelpOpt=73736");  // 8 + 8192 + 65536
  Ui::TTable& list = owner.FindPage(u"WinHelp Options")->Find<Ui::TTable>(u"WinHelpOpt");
  EXPECT_THAT(Checked(list), ElementsAre(u"WinHelp", u"User Defined 1", u"User Defined 4"));
  EXPECT_FALSE(owner.FindPage(u"WinHelp Options")->Find(u"&Add").IsVisible());
  EXPECT_EQ(Applied(u"WinHelpOpt"), u"73736");
  list.ClickCell(0);
  EXPECT_EQ(Applied(u"WinHelpOpt"), u"73738");
}

TEST_F(HMPages, AListHoldsCodesSkinsAndCustomBuilds) {
  TPageOwner& owner = Open(u"helpmanual.build HTMLHelpOpt=\"CHM,3-frame layout,mine\" SkinFileName=s.hmskin");
  TPropertyPage& page = *owner.FindPage(u"HTMLHelp Options");
  Ui::TTable& list = page.Find<Ui::TTable>(u"HTMLHelpOpt");
  EXPECT_THAT(Checked(list), ElementsAre(u"HTML Help", u"3-frame layout", u"MINE"));
  EXPECT_EQ(page.Find<Ui::TEdit>(u"SkinFileName").Caption, u"Skin File");
  EXPECT_EQ(Applied(u"HTMLHelpOpt"), u"CHM,3-frame layout,MINE");

  Ui::TControl& remove = page.Find(u"&Remove");
  list.SetIndex(1);
  EXPECT_FALSE(remove.IsEnabled());
  list.SetIndex(list.Count() - 1);
  ASSERT_TRUE(remove.IsEnabled());
  remove.Click();
  TScriptedDialogs dialogs;
  dialogs.Texts = {u"Mine 2", u"3-FRAME LAYOUT", u""};
  page.Find(u"&Add").Click();
  EXPECT_THAT(dialogs.Shown, ElementsAre(u"Add Custom Build"));
  dialogs.Texts = {u"3-FRAME LAYOUT", u"Other"};
  page.Find(u"&Add").Click();
  EXPECT_EQ(dialogs.Shown.back(), u"Add Custom Build");
  EXPECT_THAT(dialogs.Shown, testing::Contains(u"A Custom Build Named : 3-FRAME LAYOUT - already exists!"));
  EXPECT_EQ(Applied(u"HTMLHelpOpt"), u"CHM,3-frame layout,Mine 2,Other");
}

TEST_F(HMPages, EditorsChooseTheirFiles) {
  Open(u"helpmanual.build");
  const Ref<TPersistent> first = ActionService()->GetActionClass(u"Help and Manual 3")->CreateInstance();
  const auto project = CreatePropertyEditor(*first, u"ProjectFile");
  ASSERT_TRUE(project);
  TScriptedDialogs dialogs;
  project->Edit();
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"Help & Manual 3 Files(*.hm3)|*.hm3");
  for (const StringView property : {u"ProjectFile", u"HTMLHelpFile", u"BrowserHelpFile", u"ErrorLogFile"})
    EXPECT_TRUE(
        CreatePropertyEditor(*ActionService()->GetActionClass(u"Help and Manual 4+")->CreateInstance(), property))
        << ToUtf8(property);
}

}  // namespace
}  // namespace Norvik::HelpAndManualPackage
