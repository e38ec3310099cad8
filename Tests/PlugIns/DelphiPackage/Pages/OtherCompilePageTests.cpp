// The pages of the compile beyond its Project and Compiler pages.

#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"
#include "PlugIns/DelphiPackage/CompilerPages/ManifestFile.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"
#include "Support/TestClock.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Core;
using namespace Testing;

constexpr StringView PlugIn = u"CZDelphiW32.bpl";

TEST(CompilerPages, ReadingAndWritingAllOfThemChangesNothingOfAnUnusualAction) {
  String keys;
  // The outline carries each line break as a backslash and an `n`, so the text runs from
  // `Key1=1\n` to `Key25=25\n`.
  for (int index = 1; index <= 25; ++index) keys += u"Key" + IntToStr(index) + u"=" + IntToStr(index) + u"\\n";
  for (const StringView version :
       {u"DelphiVersion=Delphi2007", u"DelphiVersion=Delphi12 Platform=Win64", u"DelphiVersion=BCB6"}) {
    TTestClock clock;
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(
        PlugIn, u"delphi.compile " + String(version) + u" Locale=30583 IncludeVerInfo=true VersionInfoKeys=\"" + keys +
                    u"\"\n  delphi.compileroptions NamespacePrefixes=My.Own; OBJOutputDir=obj "
                    u"BPIOutputDir=bpi HPPOutputDir=hpp FrameworkType=FMX");
    const TStoredForm before = StoredFormOf(pages.Action());
    EXPECT_EQ(owner.GetPageCount(), 8);
    // Work that the pages put off to a timer has to run before `Apply`, or a change it makes to
    // the action would go unnoticed.
    clock.Advance(std::chrono::seconds(1));
    owner.RunTimers();
    // Each page is shown once, so that one which fills its controls on being shown is covered too.
    for (int index = 0; index < owner.GetPageCount(); ++index) owner.ActivatePage(index);
    ASSERT_TRUE(owner.Apply());
    const TStoredForm after = StoredFormOf(pages.Action());
    // A property that is gone afterwards makes `at` throw; one that is new afterwards is not
    // looked for, since the loop runs over the earlier form.
    for (const auto& [property, value] : before)
      EXPECT_EQ(after.at(property), value) << ToUtf8(version) << " " << ToUtf8(property);
  }
}

TEST(LinkerPage, SizesAreShownInHexadecimalAndTextThatIsNoNumberIsRefused) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile ImageBase=4194304");
  auto& imageBase = owner.Find<Ui::TEdit>(u"Options.ImageBase");
  // The field pads to eight hexadecimal digits: 4194304 is 4 times 1048576, or `$00400000`.
  EXPECT_EQ(imageBase.GetText(), u"$00400000");
  for (const StringView typed : {u"4194304", u"$400000"}) {
    imageBase.Type(typed);
    EXPECT_EQ(pages.Applied(u"Options.ImageBase"), u"4194304");
  }
  imageBase.Type(u"$500000");
  EXPECT_EQ(pages.Applied(u"Options.ImageBase"), u"5242880");

  imageBase.Type(u"4M");
  owner.Find<Ui::TEdit>(u"Options.MinStackSize").Type(u"lots");
  TScriptedDialogs dialogs;
  EXPECT_FALSE(owner.Apply());
  // Both fields are reported by one `Apply`, the stack size first although it was typed last.
  EXPECT_EQ(dialogs.Shown, (std::vector<String>{u"Invalid integer value for Stack Size: lots",
                                                u"Invalid integer value for Image Base: 4M"}));
  owner.Write();
  // Bad text does not reach the action even through `Write`: the image base keeps `$500000`, which
  // is 5 times 1048576 or 5242880, and the stack size keeps 16384, which the outline did not set.
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"Options.ImageBase"), u"5242880");
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"Options.MinStackSize"), u"16384");
}

TEST(LinkerPage, ASeparateSymbolFileNeedsDelphiXE) {
  // Delphi 2010 and XE are neighbours, so the pair pins down the exact version at which the option
  // becomes usable.
  for (const auto& [version, enabled] : {std::pair{u"Delphi2010", false}, {u"DelphiXE", true}}) {
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=" + String(version));
    EXPECT_EQ(owner.Find(u"Options.ExternalTD32").IsEnabled(), enabled) << ToUtf8(version);
  }
}

TEST(DirectoriesPage, PrefixesFollowTheUsersChoiceOfFrameworkButNotTheReading) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn,
                                 u"delphi.compile DelphiVersion=Delphi11 Platform=Win64\n"
                                 u"  delphi.compileroptions FrameworkType=VCL NamespacePrefixes=Mine;");
  auto& framework = owner.Find<Ui::TChoice>(u"Options.FrameworkType");
  EXPECT_TRUE(framework.IsVisible());
  // The prefixes read from the action stay, although they are not the standard ones for VCL;
  // nothing has been chosen by the user yet.
  EXPECT_EQ(pages.Applied(u"Options.NamespacePrefixes"), u"Mine;");
  framework.Type(u"FMX");
  // Choosing a framework throws the user's own prefixes away and puts in the standard ones for
  // version, platform and framework.
  EXPECT_EQ(pages.Applied(u"Options.NamespacePrefixes"),
            GetNamespacePrefixes(TCompilerVersion::Delphi11, TPlatform::Win64, TFrameWorkType::FMX));

  TOpenedPages old;
  EXPECT_FALSE(old.Open(PlugIn, u"delphi.compile DelphiVersion=DelphiXE").Find(u"Options.FrameworkType").IsVisible());
}

TEST(DirectoriesPage, TheLibraryPathAndTheFrameworkFollowTheProjectPage) {
  Os::TRegistry user(Os::TRootKey::CurrentUser);
  // Registry version 21.0 belongs to Delphi 10.4 and 22.0 to Delphi 11; each keeps a library path
  // of its own per platform.
  for (const auto& [version, path] :
       {std::pair<StringView, StringView>{u"21.0", u"/sydney/lib"}, {u"22.0", u"/d11/lib"}})
    user.Write(u"Software\\Embarcadero\\BDS\\" + String(version) + u"\\Library\\Win64", u"Search Path",
               Os::TRegistryValue(path));
  // A path that still equals the old version's default, whatever its letter case, or that is
  // empty, counts as untouched and moves to the new version's default. `/mine` is the user's own
  // and stays.
  for (const auto& [library, after] :
       {std::pair<StringView, StringView>{u"/SYDNEY/lib", u"/d11/lib"}, {u"", u"/d11/lib"}, {u"/mine", u"/mine"}}) {
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(
        PlugIn, u"delphi.compile DelphiVersion=Delphi10_4 Platform=Win64 LibraryPath=\"" + String(library) + u"\"");
    owner.Find<Ui::TChoice>(u"DelphiVersion").Type(u"Delphi 11");
    EXPECT_EQ(pages.Applied(u"Options.LibraryPath"), after) << ToUtf8(library);
  }

  TOpenedPages pages;
  TPageOwner& owner = pages.Open(
      PlugIn, u"delphi.compile DelphiVersion=Delphi11 Platform=OSX64\n  delphi.compileroptions FrameworkType=FMX");
  auto& platforms = owner.Find<Ui::TChoice>(u"Platform");
  auto& framework = owner.Find<Ui::TChoice>(u"Options.FrameworkType");
  // Leaving macOS for Windows turns the framework to VCL and renews the prefixes, though the user
  // touched neither.
  platforms.Type(u"Win64");
  EXPECT_EQ(framework.GetText(), u"VCL");
  EXPECT_EQ(pages.Applied(u"Options.NamespacePrefixes"),
            GetNamespacePrefixes(TCompilerVersion::Delphi11, TPlatform::Win64, TFrameWorkType::VCL));
  platforms.Type(u"Linux64");
  EXPECT_EQ(framework.GetText(), u"FMX");
  EXPECT_EQ(pages.Applied(u"Options.FrameworkType"), u"FMX");
}

TEST(DirectoriesPage, TheBoxesOfTheProjectsSettingsDisableWhatTheyReplace) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile AlwaysUseDOFSearchPath=true");
  // The outline alone disables the search path; the two clicks below do the same for the library
  // path and the conditionals.
  EXPECT_FALSE(owner.Find(u"Options.SearchPath").IsEnabled());
  EXPECT_TRUE(owner.Find(u"Options.LibraryPath").IsEnabled());
  owner.Find(u"Options.AlwaysUseDelphiLibraryPath").Click();
  owner.Find(u"Options.AlwaysUseConditionalsFromDOF").Click();
  EXPECT_FALSE(owner.Find(u"Options.LibraryPath").IsEnabled());
  EXPECT_FALSE(owner.Find(u"Options.Conditionals").IsEnabled());
}

/// The radio button of the output with this ordinal.
Ui::TCheck& LinkerOutput(TPageOwner& owner, int index) {
  // The radio buttons share one name, so a search by name cannot tell them apart; their order in
  // `ForEach` gives the ordinal. An index beyond the last button makes `at` throw.
  std::vector<Ui::TCheck*> radios;
  owner.ForEach([&](Ui::TControl& control) {
    if (control.Name == u"Options.LinkerOutput") radios.push_back(dynamic_cast<Ui::TCheck*>(&control));
  });
  return *radios.at(static_cast<size_t>(index));
}

TEST(DirectoriesPage, SettingsFromTheProjectDisableItAndClearingThemRestoresWhatWasEnabled) {
  TTestClock clock;
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile AlwaysUseDOFSearchPath=true");
  TPropertyPage& directories = *owner.FindPage(u"Directories");
  const auto enabled = [&directories] {
    return std::vector<bool>{directories.Find(u"Options.OutputDir").IsEnabled(),
                             directories.Find(u"Options.SearchPath").IsEnabled(),
                             directories.Find(u"Options.LibraryPath").IsEnabled()};
  };
  ASSERT_EQ(enabled(), (std::vector<bool>{true, false, true}));
  Ui::TGroup& project = owner.FindPage(u"Project")->Controls();
  Click(project, u"Load settings from project File :");
  Click(project, u"Directories");
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(
      directories.Find(u"This page is disabled,  settings will be loaded from the project file (see Project tab.)")
          .IsVisible());
  // Just the page whose box is ticked goes off; the Linker page stays usable.
  EXPECT_TRUE(owner.FindPage(u"Linker")->Find(u"Options.ConsoleApp").IsEnabled());
  Click(project, u"Directories");
  // Restoring is not the same as enabling: the search path returns to being off, because
  // `AlwaysUseDOFSearchPath` still replaces it.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true}));
}

TEST(CBuilderPage, TheOutputDecidesTheBoxesAndTheVersionWhatCanBeChosen) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=Delphi2005 LinkerOutput=loGenerateAllCBuilder");
  const auto radio = [&owner](int index) -> Ui::TCheck& { return LinkerOutput(owner, index); };
  // Delphi 2005 does not offer the stored output, so the page falls back to the first button,
  // which stands for `loGenerateDCU`.
  EXPECT_TRUE(radio(0).IsChecked());
  EXPECT_FALSE(radio(3).IsEnabled());
  EXPECT_FALSE(owner.Find(u"Options.OBJOutputDir").IsEnabled());
  radio(1).Click();
  EXPECT_FALSE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  radio(0).Click();
  EXPECT_FALSE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  // Of the buttons 0, 1 and 2, the last alone makes `GenerateHPP` usable.
  radio(2).Click();
  EXPECT_TRUE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  radio(0).Click();
  EXPECT_EQ(pages.Applied(u"Options.LinkerOutput"), u"loGenerateDCU");

  TOpenedPages win64x;
  TPageOwner& other = win64x.Open(
      PlugIn,
      u"delphi.compile DelphiVersion=Delphi12 Platform=Win64x OBJOutputDir=obj LinkerOutput=loGenerateAllCBuilder");
  // For Win64x the choice is turned round: the buttons 1 and 2 are off, the stored
  // `loGenerateAllCBuilder` is kept, and the OBJ folder can be set while `GenerateHPP` cannot.
  EXPECT_FALSE(LinkerOutput(other, 1).IsEnabled());
  EXPECT_FALSE(LinkerOutput(other, 2).IsEnabled());
  EXPECT_FALSE(other.Find(u"Options.GenerateHPP").IsEnabled());
  EXPECT_TRUE(other.Find(u"Options.OBJOutputDir").IsEnabled());
  EXPECT_EQ(win64x.Applied(u"Options.LinkerOutput"), u"loGenerateAllCBuilder");
  EXPECT_EQ(win64x.Applied(u"Options.OBJOutputDir"), u"obj");
}

TEST(PlatformSDKPage, TheSettingsApplyFromXE5ToMacOSAndLinux) {
  struct TCase {
    StringView Outline;
    std::vector<bool> Enabled;  // the source, the file, the root, the library and the framework paths
  };
  // The first two rows show that a custom SDK counts for nothing before XE5 or on Windows. The
  // next two show what it opens: the library paths on Linux, the framework paths on macOS, the
  // root on both. A file SDK opens just the file, a project SDK nothing beyond the source.
  const std::vector<TCase> cases = {
      {u"DelphiVersion=DelphiXE4 Platform=OSX32 PlatformSDKType=CustomSDK", {false, false, false, false, false}},
      {u"DelphiVersion=Delphi11 Platform=Win64 PlatformSDKType=CustomSDK", {false, false, false, false, false}},
      {u"DelphiVersion=Delphi11 Platform=Linux64 PlatformSDKType=CustomSDK", {true, false, true, true, false}},
      {u"DelphiVersion=Delphi11 Platform=OSXARM64 PlatformSDKType=CustomSDK", {true, false, true, false, true}},
      {u"DelphiVersion=Delphi11 Platform=OSX64 PlatformSDKType=FileSDK", {true, true, false, false, false}},
      {u"DelphiVersion=Delphi11 Platform=OSX64 PlatformSDKType=ProjectSDK", {true, false, false, false, false}},
  };
  for (const TCase& test : cases) {
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile " + test.Outline);
    std::vector<bool> enabled;
    for (const StringView name : {u"PlatformSDKType", u"PlatformSDKFile", u"PlatformSDKSysRoot", u"PlatformSDKLibPath",
                                  u"PlatformSDKFrameworkPath"})
      enabled.push_back(owner.Find(name).IsEnabled());
    EXPECT_EQ(enabled, test.Enabled) << ToUtf8(test.Outline);
  }
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=Delphi11 Platform=OSX64");
  EXPECT_EQ(owner.Find(u"lblCompilerVersion").Caption, u"Delphi 11");
  EXPECT_EQ(owner.Find(u"lblPlatform").Caption, u"OSX64");
}

TEST(VersionInfoPage, TheFileVersionFollowsTheNumbersWhileItIsToBeUpdated) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn,
                                 u"delphi.compile IncludeVerInfo=true MajorVersion=2 MinorVersion=1 BuildVersion=16 "
                                 u"AutoUpdateFileVersion=true");
  auto& keys = owner.Find<Ui::TTable>(u"VersionInfoKeys");
  const auto fileVersion = [&keys] {
    // The key is found by name rather than by row, and a missing key gives `(none)`, so it cannot
    // be mistaken for an empty value.
    for (const Ui::TRow& row : keys.Rows) {
      if (row.Text(0) == u"FileVersion") return row.Text(1);
    }
    return String(u"(none)");
  };
  EXPECT_EQ(fileVersion(), u"0.0.0.0");
  owner.Find<Ui::TNumber>(u"BuildVersion").Type(17);
  // Major 2, minor 1, a third number left at 0 and the new build 17 make 2.1.0.17. With the box
  // cleared below, major 3 no longer reaches the key.
  EXPECT_EQ(fileVersion(), u"2.1.0.17");
  owner.Find(u"AutoUpdateFileVersion").Click();
  owner.Find<Ui::TNumber>(u"MajorVersion").Type(3);
  EXPECT_EQ(fileVersion(), u"2.1.0.17");
  EXPECT_THAT(pages.Applied(u"VersionInfoKeys"), HasText(u"FileVersion=2.1.0.17\r\n"));
}

TEST(VersionInfoPage, KeysWithoutANameAreDroppedAndTheCodePageFallsBack) {
  String keys;
  String lines;
  for (int index = 1; index <= 25; ++index) {
    // `keys` is written as the outline needs it, `lines` as the action stores it, with a carriage
    // return and a line feed after each key.
    keys += u"Key" + IntToStr(index) + u"=" + IntToStr(index) + u"\\n";
    lines += u"Key" + IntToStr(index) + u"=" + IntToStr(index) + u"\r\n";
  }
  TOpenedPages pages;
  TPageOwner& owner =
      pages.Open(PlugIn, u"delphi.compile IncludeVerInfo=true VersionInfoKeys=\"" + keys + u"\" CodePage=1250");
  auto& grid = owner.Find<Ui::TTable>(u"VersionInfoKeys");
  ASSERT_EQ(grid.Count(), 25);
  EXPECT_EQ(pages.Applied(u"VersionInfoKeys"), lines);
  // Emptying the name in the last row drops the whole key, so the stored text then ends with
  // `Key24=24`; the value left in that row does not save it.
  grid.TypeCell(24, 0, {});
  grid.TypeCell(0, 1, u"one");
  owner.Find<Ui::TEdit>(u"CodePage").Type(u"abc");
  const String applied = pages.Applied(u"VersionInfoKeys");
  EXPECT_THAT(applied, BeginsWith(u"Key1=one\r\nKey2=2\r\n"));
  EXPECT_TRUE(applied.ends_with(u"Key24=24\r\n")) << ToUtf8(applied);
  // Text that is no number gives 1252, not the 1250 that was set before.
  EXPECT_EQ(pages.Applied(u"CodePage"), u"1252");
}

TEST(VersionInfoPage, LoadingTheProjectsSettingsShowsItsVersionInformation) {
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  // `ConfigName=Debug` meets the condition of the one property group. The version numbers lie
  // outside it, under the project extensions, and have shorter names: `MajorVer` fills
  // `MajorVersion`, `Build` fills `BuildVersion` and `DLL` fills `IsDLL`.
  WriteTestFile(u"p/App.dproj",
                "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
                "  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">\r\n"
                "    <DCC_Optimize>False</DCC_Optimize>\r\n  </PropertyGroup>\r\n"
                "  <ProjectExtensions><BorlandProject><BorlandProject><Delphi.Personality><VersionInfo>\r\n"
                "    <VersionInfo Name=\"IncludeVerInfo\">True</VersionInfo>\r\n"
                "    <VersionInfo Name=\"MajorVer\">2</VersionInfo>\r\n"
                "    <VersionInfo Name=\"Build\">5</VersionInfo>\r\n"
                "    <VersionInfo Name=\"DLL\">True</VersionInfo>\r\n"
                "  </VersionInfo><VersionInfoKeys>\r\n"
                "    <VersionInfoKeys Name=\"CompanyName\">Acme</VersionInfoKeys>\r\n"
                "  </VersionInfoKeys></Delphi.Personality></BorlandProject></BorlandProject></ProjectExtensions>\r\n"
                "</Project>\r\n");
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=Delphi2007 ConfigName=Debug ProjectFile=" +
                                             TestPath(u"p/App.dpr") + u" MinorVersion=7");
  TScriptedDialogs dialogs;
  // The answer has to be queued before the click, since the one dialog comes up during it.
  dialogs.Buttons = {Ui::TModalResult::Yes};
  Click(owner, u"Load Project Settings");
  EXPECT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(pages.Applied(u"MajorVersion"), u"2");
  EXPECT_EQ(pages.Applied(u"BuildVersion"), u"5");
  EXPECT_EQ(pages.Applied(u"IsDLL"), u"True");
  EXPECT_THAT(pages.Applied(u"VersionInfoKeys"), HasText(u"CompanyName=Acme\r\n"));
}

TEST(VersionInfoPage, APropertySetDisablesWhatItGives) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile IncludeVerInfo=true AutoIncBuild=true");
  // The sets are registered after the page was opened, so the choice has to accept names that were
  // not in the project at that time.
  for (const auto& [name, kind] :
       {std::pair<StringView, StringView>{u"Numbers", Win32VersionNumbersKind}, {u"Info", Win32VersionInfoKind}}) {
    const Ref<IPropertySet> set = TPropertySetServices::TypeRegistry()->CreatePropertySet(kind);
    set->SetName(name);
    pages.Action().GetProject()->GetProjectObjectService()->RegisterObject(*set);
  }
  const auto enabled = [&owner] {
    std::vector<bool> states;
    for (const StringView name :
         {u"MajorVersion", u"IsDLL", u"VersionInfoKeys", u"Locale", u"AutoUpdateFileVersion", u"UpdateDofFile"})
      states.push_back(owner.FindPage(u"Version Info")->Find(name).IsEnabled());
    return states;
  };
  EXPECT_EQ(enabled(), std::vector<bool>(6, true));
  owner.Find<Ui::TChoice>(u"VersionInfoPropertySetName").Type(u"Info");
  owner.Find(u"UsePropertySet").Click();
  // The information set takes over the first five, so just `UpdateDofFile` stays usable, and
  // `AutoIncBuild` is unticked as well.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_FALSE(owner.Find<Ui::TCheck>(u"AutoIncBuild").IsChecked());
  owner.Find<Ui::TChoice>(u"VersionInfoPropertySetName").Type(u"Numbers");
  // A numbers set takes over no more than the version numbers, so the other fields come back
  // without the box being cleared first.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true, true, true, true}));
  owner.Find(u"UsePropertySet").Click();
  EXPECT_EQ(enabled(), std::vector<bool>(6, true));
}

TEST(CompileResourcePage, AnotherCompilerStartsWithTheScriptAsItsParameter) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=Delphi2007");
  auto& compiler = owner.Find<Ui::TChoice>(u"ResourceCompilerType");
  auto& parameters = owner.Find<Ui::TEdit>(u"ResourceCompilerOptions");
  EXPECT_FALSE(parameters.IsEnabled());
  compiler.Type(u"Microsoft (RC.EXE)");
  EXPECT_TRUE(parameters.IsEnabled());
  // `%1%` stands for the script. The field gets it on the change to another compiler and keeps it,
  // disabled, when the first choice is taken again.
  EXPECT_EQ(parameters.GetText(), u"%1%");
  compiler.Choose(0);
  EXPECT_FALSE(parameters.IsEnabled());
  EXPECT_EQ(parameters.GetText(), u"%1%");
  EXPECT_FALSE(owner.Find(u"CompileProjectResources").IsEnabled());
  EXPECT_FALSE(owner.Find(u"Options.CustomVCLStyles").IsEnabled());
}

/// The manifest part of the Resource Compiler page of a compile of "p/App.dpr".
class ManifestFile : public testing::Test {
 protected:
  void SetUp() override {
    FOwner = &FPages.Open(PlugIn, u"delphi.compile ProjectFile=p/App.dpr DelphiVersion=Delphi11");
    FManifest = FOwner->FindPage(u"Resource Compiler")->FindState<TManifestFile>();
    ASSERT_NE(FManifest, nullptr);
  }

  /// Compiles "p/App.res" with llvm-rc, with a manifest or without.
  static void CompileResources(bool withManifest) {
    WriteTestFile(u"p/app.manifest", "<assembly>new</assembly>");
    // Type 24 is the Windows resource type for manifests. The other script stores the same bytes
    // under type 10, raw data, so the type has to decide and not the content.
    WriteTestFile(u"p/App.rc", withManifest ? "1 24 \"app.manifest\"\n" : "ICONS 10 \"app.manifest\"\n");
    const TShellResult result = Shell("cd p && llvm-rc -no-preprocess -fo App.res App.rc");
    // A failure here leaves the helper, not the test that called it; the test goes on with the
    // failure recorded.
    ASSERT_EQ(result.Status, 0) << result.Output;
  }

  TOpenedPages FPages;
  // Both pointers refer to what `FPages` opened and are not freed here.
  TPageOwner* FOwner{nullptr};
  TManifestFile* FManifest{nullptr};
};

TEST_F(ManifestFile, AProjectWithoutOneGetsTheManifestOfItsResources) {
  CompileResources(true);
  FManifest->FindForProject(TestPath(u"p/App.dpr"));
  // The manifest is taken out of `App.res` and written beside the project, and its path then goes
  // into the field with the include option switched on.
  EXPECT_EQ(ReadTestFile(u"p/AppManifest.xml"), "<assembly>new</assembly>");
  EXPECT_EQ(FPages.Applied(u"ManifestFile"), TestPath(u"p/AppManifest.xml"));
  EXPECT_EQ(FPages.Applied(u"IncludeManifest"), u"True");

  // A manifest that is named already stays.
  WriteTestFile(u"p/AppManifest.xml", "<assembly>edited</assembly>");
  // A name in the field is enough to stop the search, even one with no file behind it.
  FManifest->Field->SetText(u"mine.xml");
  FManifest->FindForProject(TestPath(u"p/App.dpr"));
  EXPECT_EQ(FManifest->Field->GetText(), u"mine.xml");
}

TEST_F(ManifestFile, RegeneratingBacksUpTheOldOneAndKeepsItWhenTheResourcesHaveNone) {
  WriteTestFile(u"p/AppManifest.xml", "<assembly>old</assembly>");
  TScriptedDialogs dialogs;
  // The first call comes before there is a resource file, the second finds one without a manifest;
  // each gives its own message.
  FManifest->Regenerate(TestPath(u"p/App.dpr"));
  CompileResources(false);
  FManifest->Regenerate(TestPath(u"p/App.dpr"));
  EXPECT_EQ(dialogs.Shown,
            (std::vector<String>{u"The projects res file does not exist. Unable to create manifest file. \r\n[" +
                                     TestPath(u"p/App.res") + u"]",
                                 u"The projects res file does not contain any manifest information. Unable to create "
                                 u"manifest file. \r\n[" +
                                     TestPath(u"p/App.res") + u"]"}));
  EXPECT_EQ(ReadTestFile(u"p/AppManifest.xml"), "<assembly>old</assembly>");
  // The backup is made once a manifest has been found, so a failed attempt leaves neither a
  // changed file nor a stray copy.
  EXPECT_FALSE(TestPathExists(u"p/AppManifest.xml.bak"));

  CompileResources(true);
  FManifest->Regenerate(TestPath(u"p/App.dpr"));
  EXPECT_EQ(ReadTestFile(u"p/AppManifest.xml"), "<assembly>new</assembly>");
  EXPECT_EQ(ReadTestFile(u"p/AppManifest.xml.bak"), "<assembly>old</assembly>");
  EXPECT_EQ(dialogs.Shown.size(), 2u);
}

TEST(ManifestFromTheProjectPage, TheMenuRegeneratesTheManifestOfTheResourcesOfTheProject) {
  WriteTestFile(u"p/App.dpr", "program App; begin end.");
  WriteTestFile(u"p/App.dproj", "<Project/>");
  WriteTestFile(u"p/app.manifest", "<assembly>menu</assembly>");
  WriteTestFile(u"p/App.rc", "1 24 \"app.manifest\"\n");
  ASSERT_EQ(Shell("cd p && llvm-rc -no-preprocess -fo App.res App.rc").Status, 0);
  TOpenedPages pages;
  TPageOwner& owner =
      pages.Open(PlugIn, u"delphi.compile ProjectFile=" + TestPath(u"p/App.dpr") + u" DelphiVersion=Delphi11");
  TScriptedDialogs dialogs;
  dialogs.Buttons = {Ui::TModalResult::Yes};
  Click(owner, u"Regenerate Manifest File");
  // The single dialog is the question answered with Yes; success itself is not announced.
  EXPECT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(ReadTestFile(u"p/AppManifest.xml"), "<assembly>menu</assembly>");
  EXPECT_EQ(pages.Applied(u"ManifestFile"), TestPath(u"p/AppManifest.xml"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
