// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::DotNetFrameWork {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Keeps the order of the items, so a caller can demand it with ElementsAre or ignore it with
// UnorderedElementsAre.
std::vector<String> TextsOf(const std::vector<Ui::TItem>& items) {
  std::vector<String> texts;
  for (const Ui::TItem& item : items) texts.push_back(item.Text);
  return texts;
}

// Takes the first cell of each row, which is the property's name; the value in the next column is
// not compared.
std::vector<String> TextsOf(const Ui::TTable& table) {
  std::vector<String> texts;
  for (const Ui::TRow& row : table.Rows) texts.push_back(row.Text());
  return texts;
}

TEST(MSBuildPages, OfferTheTargetsAndPropertiesOfTheProject) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  // Lies beside App.proj, so the relative import there finds it. It adds one target and one
  // property that appear only once imports are shown.
  WriteTestFile(u"Common.targets", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup><Imported>1</Imported></PropertyGroup><Target Name="Deploy" /></Project>)");
  // No file is written for the second import, so the pages have to carry on past an import they
  // cannot find and still list the rest.
  WriteTestFile(u"App.proj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <Import Project="Common.targets" /><Import Project="$(MSBuildToolsPath)\Missing.targets" />
  <PropertyGroup><Configuration>Debug</Configuration><OutDir>o</OutDir></PropertyGroup>
  <Target Name="Build" /><Target Name="Clean" /></Project>)");
  // The action already sets OutDir, which the project defines too. That overlap decides which of
  // the two property tables shows it.
  const Ref<ICZProject> project =
      ProjectFromOutline(u"msbuild.run MSBuildVersion=v4 Properties=OutDir=x BuildFile=" + TestPath(u"App.proj"));
  const Ref<TCZAction> action = project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  const auto owner = New<TPageOwner>(*action);
  owner->ActivatePage(0);
  Ui::TGroup& main = owner->FindPage(u"MS Build")->Controls();
  EXPECT_THAT(TextsOf(main.Find<Ui::TChoice>(u"Targets").Items()), ElementsAre(u"Build", u"Clean"));
  Click(main, u"Show imported targets");
  EXPECT_THAT(TextsOf(main.Find<Ui::TChoice>(u"Targets").Items()), UnorderedElementsAre(u"Build", u"Clean", u"Deploy"));

  Ui::TGroup& properties = owner->FindPage(u"Project Properties")->Controls();
  auto& known = properties.Find<Ui::TTable>(u"Properties Defined In The Project");
  // OutDir belongs to the action's table and is therefore left out of the known ones, so no
  // property is offered twice.
  EXPECT_THAT(TextsOf(properties.Find<Ui::TTable>(u"Properties")), ElementsAre(u"OutDir"));
  EXPECT_THAT(TextsOf(known), ElementsAre(u"Configuration"));
  Click(properties, u"Show imported properties");
  EXPECT_THAT(TextsOf(known), ElementsAre(u"Configuration", u"Imported"));
  // The double click acts on the selected row, so the selection comes first. Configuration then
  // leaves the known table for the action's own.
  known.ClickRows({0});
  known.DoubleClick();
  EXPECT_THAT(TextsOf(known), ElementsAre(u"Imported"));
  EXPECT_TRUE(owner->Apply());
  // Each property is a line of its own ended by CR LF, the last one included. The moved property
  // arrives without the project's value Debug, yet keeps its "=".
  EXPECT_EQ(StoredFormOf(*action).at(u"Properties"), u"OutDir=x\r\nConfiguration=\r\n");
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
