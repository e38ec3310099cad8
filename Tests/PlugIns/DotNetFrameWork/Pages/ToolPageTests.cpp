#include "Core/Options/OptionsService.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::DotNetFrameWork {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

Ref<TCZOptionsObject> ToolOptions(StringView category, StringView name) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  return OptionsService().GetOptionsObject(category, name);
}

TEST(ToolOptionPages, ShowWhatASearchFindsAndStoreOnlyWhatIsTyped) {
  const Ref<TCZOptionsObject> options = ToolOptions(u"Unit Testing", u"NUnit");
  const TPropertyInfo& location = options->ClassType().GetProperty(u"NUnitLocation");
  location.SetValue(*options, Variant(u""));
  // The launcher of the tool folder is what an empty location finds here.
  const String found = BinaryPath(u"DotNet/v4.0/nunit-console.exe");
  {
    const auto owner = New<TPageOwner>(*options);
    Ui::TGroup& page = owner->FindPage(u"NUnit")->Controls();
    EXPECT_EQ(page.Find<Ui::TEdit>(u"NUnitLocation").GetText(), found);
    EXPECT_EQ(page.Find<Ui::TEdit>(u"NUnitLocation").Caption, u"Version 2.6");
    EXPECT_TRUE(owner->Apply());
    EXPECT_EQ(location.GetValue(*options).AsString(), u"");
    page.Find<Ui::TEdit>(u"NUnit30Location").Type(u"/opt/nunit3/nunit3-console.exe");
    EXPECT_TRUE(owner->Apply());
  }
  EXPECT_EQ(options->ClassType().GetProperty(u"NUnit30Location").GetValue(*options).AsString(),
            u"/opt/nunit3/nunit3-console.exe");
  options->ClassType().GetProperty(u"NUnit30Location").SetValue(*options, Variant(u""));
}

TEST(ToolOptionPages, BrowseWithEachProgramsFilter) {
  const Ref<TCZOptionsObject> options = ToolOptions(u".Net Tools", u"XenoCode");
  TScriptedDialogs dialogs;
  dialogs.Files.push_back({{u"/opt/xc/xcc.exe"}});
  const auto owner = New<TPageOwner>(*options);
  Ui::TGroup& page = owner->FindPage(u"XenoCode")->Controls();
  Click(page.Find<Ui::TEdit>(u"XenoCode2005Exe"), u"File...");
  EXPECT_EQ(dialogs.LastFileDialog.Title, u"Select the XenoCode executable");
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"XenoCode Command Line Exe(xcc.exe)|xcc.exe|All files|*.*");
  EXPECT_TRUE(owner->Apply());
  EXPECT_EQ(options->ClassType().GetProperty(u"XenoCode2005Exe").GetValue(*options).AsString(), u"/opt/xc/xcc.exe");
  options->ClassType().GetProperty(u"XenoCode2005Exe").SetValue(*options, Variant(u""));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
