// The pages of the compile beyond its Project and Compiler pages.

#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Core;
using namespace Testing;

constexpr StringView PlugIn = u"CZDelphiW32.bpl";

TEST(LinkerPage, SizesAreShownInHexadecimalAndTextThatIsNoNumberIsRefused) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile ImageBase=4194304");
  auto& imageBase = owner.Find<Ui::TEdit>(u"Options.ImageBase");
  EXPECT_EQ(imageBase.GetText(), u"$00400000");
  // Both notations name the same number, and it is stored in decimal whichever was typed.
  for (const StringView typed : {u"4194304", u"$400000"}) {
    imageBase.Type(typed);
    EXPECT_EQ(pages.Applied(u"Options.ImageBase"), u"4194304");
  }
  // Hexadecimal 500000 is 5242880. This is the last valid value, which the checks after the
  // refusal rely on.
  imageBase.Type(u"$500000");
  EXPECT_EQ(pages.Applied(u"Options.ImageBase"), u"5242880");

  imageBase.Type(u"4M");
  owner.Find<Ui::TEdit>(u"Options.MinStackSize").Type(u"lots");
  TScriptedDialogs dialogs;
  EXPECT_FALSE(owner.Apply());
  // Both fields are reported in one go, stack size first, although the image base was typed first.
  EXPECT_EQ(dialogs.Shown, (std::vector<String>{u"Invalid integer value for Stack Size: lots",
                                                u"Invalid integer value for Image Base: 4M"}));
  // Writing the page with the refused text still in its fields leaves the action's values alone:
  // the image base keeps the 5242880 applied before, and the stack size the 16384 it started with.
  owner.Write();
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"Options.ImageBase"), u"5242880");
  EXPECT_EQ(StoredFormOf(pages.Action()).at(u"Options.MinStackSize"), u"16384");
}

TEST(LinkerPage, ASeparateSymbolFileNeedsDelphiXE) {
  // The two versions lie on either side of the limit, so an error of one version in the comparison
  // would show.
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
  // Opening the page sets the framework choice from the action, and that must not count as a
  // choice by the user, or the stored "Mine;" would be replaced by the prefixes for VCL.
  EXPECT_EQ(pages.Applied(u"Options.NamespacePrefixes"), u"Mine;");
  // Typing is the user's choice, so now the prefixes become the ones that belong to FMX on this
  // version and platform.
  framework.Type(u"FMX");
  EXPECT_EQ(pages.Applied(u"Options.NamespacePrefixes"),
            GetNamespacePrefixes(TCompilerVersion::Delphi11, TPlatform::Win64, TFrameWorkType::FMX));

  TOpenedPages old;
  // The control is still found for a version without frameworks, but hidden.
  EXPECT_FALSE(old.Open(PlugIn, u"delphi.compile DelphiVersion=DelphiXE").Find(u"Options.FrameworkType").IsVisible());
}

TEST(DirectoriesPage, TheBoxesOfTheProjectsSettingsDisableWhatTheyReplace) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile AlwaysUseDOFSearchPath=true");
  // The box is already ticked in the outline, so the field has to be disabled on opening, without
  // a click. The two boxes below are ticked by clicks and have to act at once.
  EXPECT_FALSE(owner.Find(u"Options.SearchPath").IsEnabled());
  EXPECT_TRUE(owner.Find(u"Options.LibraryPath").IsEnabled());
  owner.Find(u"Options.AlwaysUseDelphiLibraryPath").Click();
  owner.Find(u"Options.AlwaysUseConditionalsFromDOF").Click();
  EXPECT_FALSE(owner.Find(u"Options.LibraryPath").IsEnabled());
  EXPECT_FALSE(owner.Find(u"Options.Conditionals").IsEnabled());
}

/// The radio button of the output with this ordinal.
Ui::TCheck& LinkerOutput(TPageOwner& owner, int index) {
  // The buttons share the property's name, so the place in the order of the visit serves as the
  // ordinal. An ordinal without a button makes at() throw, which fails the test.
  std::vector<Ui::TCheck*> radios;
  owner.ForEach([&](Ui::TControl& control) {
    if (control.Name == u"Options.LinkerOutput") radios.push_back(dynamic_cast<Ui::TCheck*>(&control));
  });
  return *radios.at(static_cast<size_t>(index));
}

TEST(CBuilderPage, TheOutputDecidesTheBoxesAndTheVersionWhatCanBeChosen) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(PlugIn, u"delphi.compile DelphiVersion=Delphi2005 LinkerOutput=loGenerateAllCBuilder");
  const auto radio = [&owner](int index) -> Ui::TCheck& { return LinkerOutput(owner, index); };
  // The stored output is one that Delphi 2005 cannot choose: its button, 3, is disabled, and the
  // page shows the first one instead.
  EXPECT_TRUE(radio(0).IsChecked());
  EXPECT_FALSE(radio(3).IsEnabled());
  EXPECT_FALSE(owner.Find(u"Options.OBJOutputDir").IsEnabled());
  // The header box follows the output: it is enabled for button 2 and disabled for 0 and 1.
  radio(1).Click();
  EXPECT_FALSE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  radio(0).Click();
  EXPECT_FALSE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  radio(2).Click();
  EXPECT_TRUE(owner.Find(u"Options.GenerateHPP").IsEnabled());
  radio(0).Click();
  // The click on the first button is a choice, so applying now stores loGenerateDCU in place of
  // the value from the outline.
  EXPECT_EQ(pages.Applied(u"Options.LinkerOutput"), u"loGenerateDCU");

  // On Win64x it is the other way round: outputs 1 and 2 are disabled, while the stored output
  // remains valid and comes back unchanged together with its folder.
  TOpenedPages win64x;
  TPageOwner& other = win64x.Open(
      PlugIn,
      u"delphi.compile DelphiVersion=Delphi12 Platform=Win64x OBJOutputDir=obj LinkerOutput=loGenerateAllCBuilder");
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
    // The order has to match the names listed in the loop below.
    std::vector<bool> Enabled;  // the source, the file, the root, the library and the framework paths
  };
  // The first two rows switch everything off, one by version and one by platform, though the
  // source is CustomSDK in both. With CustomSDK, Linux opens the library path and macOS the
  // framework path; FileSDK opens just the file, and ProjectSDK nothing beyond the source.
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
  // The page names the version and platform that its settings depend on, the version as its
  // display name and not as the stored "Delphi11".
  EXPECT_EQ(owner.Find(u"lblCompilerVersion").Caption, u"Delphi 11");
  EXPECT_EQ(owner.Find(u"lblPlatform").Caption, u"OSX64");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
