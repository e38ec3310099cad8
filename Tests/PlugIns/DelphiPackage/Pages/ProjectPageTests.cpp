/*
 * Drives the pages of the Delphi compiler action as a user would, with clicks, typed text and
 * scripted dialogs, and checks first the controls and then what the action stores. Most tests open
 * the pages through TCompilerPages, which builds the action from an outline and lets the page
 * timers run once before the first check. Edits stay in the controls until Apply, so a test that
 * reads the action earlier still sees the old values. Project files are written before their path
 * reaches the pages, and a TScriptedDialogs must exist before the click that opens a dialog, since
 * it holds the answers.
 */
#include "PagesFixture.h"
#include "Platform/Files/FileSystem.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Pages/EditFrame.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::ElementsAre;

// The linker page here is a small stand-alone one with three controls in different states. A page
// that simply enabled everything when the setting is switched off again would pass for Console but
// fail for the other two.
TEST(DelphiPageBase, DisablesThePageWhileItsSettingsComeFromTheProjectAndRestoresWhatWasEnabled) {
  LoadPlugInWithPages(u"CZDelphiW32.bpl");
  const auto action = New<TDelphiCompilerAction>();
  const auto linkerPage = [](TPageBuilder& page) {
    page.Name(u"Linker");
    DelphiEditFrame(page, {TCZUseProjectSetting::usLinker}, [&] {
      Ui::TCheck& console = page.Check(u"Console", u"ConsoleApp");
      // Console starts unchecked, so this box starts disabled by a rule, while Description below
      // is disabled by hand. Neither may come back enabled after the round trip.
      page.EnabledWhen(page.Check(u"Remote symbols", u"IncludeRemoteSymbols"), console);
      page.Text(u"Description", u"ExeDescription").Enabled = false;
    });
  };
  // Time stands still until Advance is called, which lets the reopened pages be checked both
  // before and after their timer is due.
  TTestClock clock;
  const auto owner = New<TPageOwner>(*action, TPageList{DelphiProjectPage, linkerPage});
  Ui::TGroup& project = owner->FindPage(u"Project")->Controls();
  Ui::TGroup& linker = owner->FindPage(u"Linker")->Controls();
  const auto enabledOf = [&linker] {
    std::vector<String> enabled;
    linker.ForEach([&](Ui::TControl& control) {
      // Visibility has to be tested too: the notice stays in the group as a hidden control once
      // the settings come from the action again.
      if (&control != &linker && control.IsEnabled() && control.IsVisible() && !control.Caption.empty())
        enabled.push_back(control.Caption);
    });
    return enabled;
  };
  EXPECT_THAT(enabledOf(), ElementsAre(u"Console"));

  Click(project, u"Load settings from project File :");
  Click(project, u"Linker");
  // The notice is the one captioned control left enabled, so Console has been disabled along with
  // the rest.
  EXPECT_THAT(enabledOf(), ElementsAre(DisabledNotice));
  EXPECT_EQ(linker.Find<Ui::TLabel>(DisabledNotice).Color, Ui::Red);
  Click(project, u"Linker");
  EXPECT_THAT(enabledOf(), ElementsAre(u"Console"));
  EXPECT_FALSE(linker.Find(DisabledNotice).IsVisible());

  // What the action holds is announced once the pages are read.
  action->UseProjectSettings = {TCZUseProjectSetting::usLinker};
  // A second owner on the same action, whose setting is now stored instead of clicked. Right after
  // opening, the linker page does not know of it yet and Console is still enabled; the timer run
  // below brings the news.
  const auto reopened = New<TPageOwner>(*action, TPageList{DelphiProjectPage, linkerPage});
  EXPECT_TRUE(reopened->FindPage(u"Linker")->Controls().Find(u"Console").IsEnabled());
  clock.Advance(std::chrono::milliseconds(10));
  reopened->RunTimers();
  EXPECT_FALSE(reopened->FindPage(u"Linker")->Controls().Find(u"Console").IsEnabled());
}

// Changing the version keeps the platform where the new version has it and falls back where it
// does not: Win64 survives the step from 10.4 to 11, but becomes Win32 with Delphi 7, where the
// box is also locked.
TEST(DelphiProjectPage, AVersionOffersItsPlatformsAndOptions) {
  TCompilerPages pages(u"DelphiVersion=Delphi10_4 Platform=Win64");
  Ui::TGroup& page = pages.Page(u"Project");
  auto& versions = page.Find<Ui::TChoice>(u"DelphiVersion");
  auto& platforms = page.Find<Ui::TChoice>(u"Platform");
  EXPECT_EQ(versions.Items().size(), 26U);
  EXPECT_EQ(platforms.GetText(), u"Win64");
  versions.Type(u"Delphi 11 Alexandria");
  EXPECT_EQ(platforms.GetText(), u"Win64");
  EXPECT_TRUE(platforms.IsEnabled());
  EXPECT_FALSE(page.Find(u"Use 64 bit command line compiler").IsEnabled());

  // Checked before the change of version, so that the check further down proves that choosing
  // Delphi 7 clears the box.
  Click(page, u"Use Fixpack/FastDCC compiler");
  versions.Type(u"Delphi 7");
  EXPECT_EQ(platforms.GetText(), u"Win32");
  EXPECT_FALSE(platforms.IsEnabled());
  EXPECT_FALSE(page.Find(u"ConfigName").IsEnabled());
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"UseFastDCCCompiler").IsChecked());
  EXPECT_EQ(pages.Applied(u"Platform"), u"Win32");
  // Applied has already pressed OK, so the stored form can be read directly.
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"DelphiVersion"), u"Delphi7");
}

// Index -1 means that no item is chosen. Apply must then leave the stored version alone and not
// write an empty or a first choice over it.
TEST(DelphiProjectPage, AVersionThatTheListLacksIsKept) {
  TCompilerPages pages(u"DelphiVersion=BCB6");
  EXPECT_EQ(pages.Page(u"Project").Find<Ui::TChoice>(u"DelphiVersion").GetIndex(), -1);
  EXPECT_EQ(pages.Applied(u"DelphiVersion"), u"BCB6");
}

TEST(DelphiProjectPage, OffersTheConfigurationsOfTheSettingsFile) {
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  WriteTestFile(u"p/App.dproj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <ItemGroup><BuildConfiguration Include="Base"/><BuildConfiguration Include="Debug"/>
  <BuildConfiguration Include="Ship"/></ItemGroup></Project>)");
  // The outline names the .dpr, but the configurations come from the .dproj beside it. Base is
  // left out of the offer, which leaves Debug and Ship.
  TCompilerPages pages(u"DelphiVersion=Delphi11 ConfigName=Ship ProjectFile=" + TestPath(u"p/App.dpr"));
  auto& configs = pages.Page(u"Project").Find<Ui::TChoice>(u"ConfigName");
  EXPECT_THAT(TextsOf(configs.Items()), ElementsAre(u"Debug", u"Ship"));
  EXPECT_EQ(configs.GetText(), u"Ship");
  EXPECT_TRUE(pages.Page(u"Project").Find(u"From Project File ...").IsEnabled());

  TScriptedDialogs dialogs;
  // A configuration name that refers to %CONFIG% is refused: Apply returns false and one message
  // tells why.
  configs.Type(u"%CONFIG%");
  EXPECT_FALSE(pages.Owner->Apply());
  EXPECT_THAT(dialogs.Shown, ElementsAre(HasText(u"Config Name cannot contain %CONFIG%")));
}

TEST(DelphiProjectPage, ABrowsedSettingsFileGivesWayToItsProject) {
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  WriteTestFile(u"p/App.dproj", "<Project/>");
  TCompilerPages pages(u"DelphiVersion=Delphi11");
  TScriptedDialogs dialogs;
  // The scripted user picks the .dproj under filter 3, and then answers Yes to the question
  // whether to take the project instead. The edit then holds App.dpr, and the starting directory
  // follows to its folder.
  dialogs.Files = {{{TestPath(u"p/App.dproj")}, 3}};
  dialogs.Buttons = {Ui::TModalResult::Yes};
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Find(u"File...").Click();
  EXPECT_EQ(dialogs.LastFileDialog.FilterIndex, 3);
  EXPECT_THAT(dialogs.Shown, ElementsAre(u"Select Project File", HasText(u"(.DPROJ), which cannot be built.")));
  EXPECT_EQ(pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").GetText(), TestPath(u"p/App.dpr"));
  EXPECT_EQ(pages.Page(u"Project").Find<Ui::TEdit>(u"StartingDir").GetText(), TestPath(u"p"));

  // The filter that was used comes first the next time.
  dialogs.Files = {{{TestPath(u"p/App.dproj")}, 0}};
  // With No the .dproj stays in the box. The scripted filter is 0 this time, so the 3 that is
  // found below can come only from what the page remembered.
  dialogs.Buttons = {Ui::TModalResult::No};
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Find(u"File...").Click();
  EXPECT_EQ(dialogs.LastFileDialog.FilterIndex, 3);
  EXPECT_EQ(pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").GetText(), TestPath(u"p/App.dproj"));
}

TEST(DelphiProjectPage, AProjectWithOnlyAResFileGetsItsCopyAndItsIcon) {
  // The icon is deleted after compiling, so that App.res is the one place from which the page can
  // get it back.
  Shell(
      "mkdir -p p && cd p && convert -size 32x32 xc:red -define icon:auto-resize=32,16 app.ico && "
      "printf 'MAINICON ICON \"app.ico\"\\n' > app.rc && llvm-rc /fo App.res app.rc && rm app.ico");
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  TCompilerPages pages(u"DelphiVersion=Delphi11 ProjectFile=" + TestPath(u"p/App.dpr"));
  EXPECT_FALSE(TestPathExists(u"p/App.rsb"));  // Reading the action writes nothing.
  // The box already holds this path from the outline. Typing something else first makes the second
  // Type a real change, and Settle then lets the timer do the work that follows it.
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Type(u"p");
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Type(TestPath(u"p/App.dpr"));
  pages.Settle();
  // The copy must match byte for byte, and the extracted icon takes its file name from the
  // resource name MAINICON.
  EXPECT_EQ(ReadTestFile(u"p/App.rsb"), ReadTestFile(u"p/App.res"));
  EXPECT_TRUE(TestPathExists(u"p/mainicon.ico"));
  EXPECT_EQ(pages.Page(u"Project").Find<Ui::TEdit>(u"IconFile").GetText(), TestPath(u"p/mainicon.ico"));
  EXPECT_TRUE(pages.Page(u"Project").Find(u"IconPreview").IsVisible());

  // An .rsb that exists must not be overwritten, so it gets a content that no copy of App.res
  // could have. The trailing space below again serves to make the path change.
  WriteTestFile(u"p/App.rsb", "kept");
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Type(TestPath(u"p/App.dpr") + u" ");
  pages.Page(u"Project").Find<Ui::TEdit>(u"ProjectFile").Type(TestPath(u"p/App.dpr"));
  pages.Settle();
  EXPECT_EQ(ReadTestFile(u"p/App.rsb"), "kept");
}

// Names are compared whole and without regard to case. The list vclx;rtl contains the letters vcl
// but not the package, so the first file is added; the second, VCL.dcp, then matches vcl and adds
// nothing.
TEST(DelphiProjectPage, APackageIsAddedUnlessTheListHasItWhole) {
  TCompilerPages pages(u"UsePackages=True Packages=vclx;rtl");
  TScriptedDialogs dialogs;
  dialogs.Files = {{{TestPath(u"vcl.dcp")}}, {{TestPath(u"VCL.dcp")}}};
  Ui::TEdit& packages = pages.Page(u"Project").Find<Ui::TEdit>(u"Packages");
  packages.Find(u"File...").Click();
  packages.Find(u"File...").Click();
  EXPECT_EQ(pages.Applied(u"Packages"), u"vclx;rtl;vcl");
}

TEST(DelphiProjectPage, LoadsTheProjectsSettingsIntoEveryPage) {
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  WriteTestFile(u"p/App.dproj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <ItemGroup><BuildConfiguration Include="Base"><Key>Base</Key></BuildConfiguration>
  <BuildConfiguration Include="Release"><Key>Cfg_1</Key><CfgParent>Base</CfgParent></BuildConfiguration></ItemGroup>
  <PropertyGroup Condition="'$(Base)'!=''"><DCC_Optimize>false</DCC_Optimize></PropertyGroup></Project>)");
  // Release sets nothing itself in this file. It names Base as its parent, so the false for
  // DCC_Optimize has to arrive by inheritance.
  TCompilerPages pages(u"DelphiVersion=Delphi11 ConfigName=Release ProjectFile=" + TestPath(u"p/App.dpr"));
  TScriptedDialogs dialogs;
  // The same menu item is used twice. After No the Compiler page keeps its checked box; after Yes
  // it is cleared.
  dialogs.Buttons = {Ui::TModalResult::No, Ui::TModalResult::Yes};
  Ui::TButton& menu = pages.Page(u"Project").Find<Ui::TButton>(u"From Project File ...");
  menu.Find(u"Load Project Settings").Click();
  EXPECT_TRUE(pages.Page(u"Compiler").Find<Ui::TCheck>(u"&Optimization").IsChecked());
  menu.Find(u"Load Project Settings").Click();
  EXPECT_FALSE(pages.Page(u"Compiler").Find<Ui::TCheck>(u"&Optimization").IsChecked());
  // Loading fills the controls and not the action, which keeps True until OK.
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"Optimisation"), u"True");
  EXPECT_EQ(pages.Applied(u"Optimisation"), u"False");
}

// Follows two sets of rules: the two alternative compilers exclude each other, and the boxes for
// single settings depend on the main box that loads settings from the project file.
TEST(DelphiProjectPage, TheSettingsSourceRulesTheBoxesThatDependOnIt) {
  TCompilerPages pages(u"DelphiVersion=Delphi11 RegenerateResource=False UseEurekaLogCompiler=True");
  Ui::TGroup& page = pages.Page(u"Project");
  Click(page, u"Use Fixpack/FastDCC compiler");
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"UseEurekaLogCompiler").IsChecked());
  Click(page, u"Use EurekaLog compiler (ecc32.exe)");
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"UseFastDCCCompiler").IsChecked());

  EXPECT_FALSE(page.Find(u"Version Info").IsEnabled());
  Click(page, u"Load settings from project File :");
  Click(page, u"Version Info");
  // The outline set this to False. Taking the version info from the project forces it on and locks
  // it.
  EXPECT_TRUE(page.Find<Ui::TCheck>(u"RegenerateResource").IsChecked());
  EXPECT_FALSE(page.Find(u"RegenerateResource").IsEnabled());
  Click(page, u"Update project settings file with VersionInfo");
  Click(page, u"UseProjectSettings.usPackages");
  EXPECT_FALSE(page.Find(u"UsePackages").IsEnabled());
  // Switching the main box off also clears the boxes below it, so switching it on again starts
  // from nothing.
  Click(page, u"Load settings from project File :");
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"Version Info").IsChecked());
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"UpdateDofFile").IsChecked());
  Click(page, u"Load settings from project File :");
  Click(page, u"Version Info");
  Click(page, u"Update project settings file with VersionInfo");
  // Packages were chosen in the first round but not in the second, so usVersionInfo stands alone
  // in the stored set.
  EXPECT_EQ(pages.Applied(u"UseProjectSettings"), u"[usVersionInfo]");
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"UpdateDofFile"), u"True");
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"RegenerateResource"), u"True");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
