// The pages of the Delphi options and of the actions other than the compile.

#include "Core/Pages/PageOwner.h"
#include "Platform/Text/Conversions.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"
#include "Support/Pages.h"
#include "Support/Test.h"

namespace Norvik::DelphiPackage {
namespace {

using namespace Testing;
using enum TCompilerVersion;

TEST(DelphiOptionPages, TheRegistryBoxSwitchesThePathsOfEveryPageAtOnce) {
  const auto options = New<TCZDelphiOptions>();
  options->UseRegForLibraryPath = false;
  const auto owner = New<TPageOwner>(*options, DelphiOptionPages());
  // An assertion, since the page numbers up to 6 are used below.
  ASSERT_EQ(owner->GetPageCount(), 7);
  const auto pathsEnabled = [&] {
    std::vector<bool> enabled;
    // Page 0 holds the general defaults; the path groups start at page 1.
    for (int index = 1; index < owner->GetPageCount(); ++index)
      enabled.push_back(owner->GetPage(index).Find(u"gbPaths").IsEnabled());
    return enabled;
  };
  EXPECT_EQ(pathsEnabled(), std::vector<bool>(6, true));
  // One box on one page must switch all six groups, and the option itself stays False until Apply.
  owner->GetPage(1).Find(u"UseRegForLibraryPath").Click();
  EXPECT_EQ(pathsEnabled(), std::vector<bool>(6, false));
  EXPECT_FALSE(options->UseRegForLibraryPath);
  owner->GetPage(1).Find(u"UseRegForLibraryPath").Click();
  EXPECT_EQ(pathsEnabled(), std::vector<bool>(6, true));

  // Every path that the options keep has its line, each on one page.
  owner->GetPage(6).Find<Ui::TEdit>(u"D2010LibraryPath").Type(u"/d2010");
  owner->GetPage(2).Find<Ui::TEdit>(u"D11LibraryPathOSXArm64").Type(u"/arm");
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->LibraryPath(Delphi2010, TPlatform::Win32), u"/d2010");
  EXPECT_EQ(options->LibraryPath(Delphi11, TPlatform::OSXARM64), u"/arm");
}

TEST(DelphiOptionPages, AVersionThatTheListDoesNotOfferIsKept) {
  const auto options = New<TCZDelphiOptions>();
  // Each row gives the stored version, the item to choose (-1 for none) and the version expected
  // after OK. BCB7 is not in the list: untouched it stays BCB7, and choosing item 0 replaces it
  // with Delphi3. BCB6 is listed and simply stays.
  for (const auto& [stored, chosen, result] : {std::tuple{BCB7, -1, BCB7}, {BCB7, 0, Delphi3}, {BCB6, -1, BCB6}}) {
    options->DefaultCompilerVersion = stored;
    const auto owner = New<TPageOwner>(*options, DelphiOptionPages());
    auto& versions = owner->GetPage(0).Find<Ui::TChoice>(u"DefaultCompilerVersion");
    EXPECT_EQ(versions.GetIndex() >= 0, stored != BCB7);
    if (chosen >= 0) versions.Choose(chosen);
    ASSERT_TRUE(owner->Apply());
    EXPECT_EQ(options->DefaultCompilerVersion, result);
  }
}

TEST(DelphiOptionPages, TheLocaleIsChosenByNameAndOneThatTheSystemLacksIsKept) {
  const auto options = New<TCZDelphiOptions>();
  options->DefaultLocale = 0x7ABC;
  const auto owner = New<TPageOwner>(*options, DelphiOptionPages());
  auto& locales = owner->GetPage(0).Find<Ui::TChoice>(u"DefaultLocale");
  const Ui::TLabel& id = owner->GetPage(0).Find<Ui::TLabel>(u"lblLocaleID");
  EXPECT_EQ(locales.GetIndex(), -1);
  // The label shows the number even when no name in the list matches it, so the user can still see
  // what is stored.
  EXPECT_EQ(id.Caption, u"$7ABC");
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->DefaultLocale, 0x7ABC);
  // The label follows the choice at once, while the option changes with the next Apply: $0C09 is
  // 3081.
  locales.Type(u"English (Australia)");
  EXPECT_EQ(id.Caption, u"$0C09");
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->DefaultLocale, 3081);
}

TEST(DelphiOptionPages, TheCodePageShowsItsName) {
  const auto options = New<TCZDelphiOptions>();
  options->DefaultCodePage = 1252;
  const auto owner = New<TPageOwner>(*options, DelphiOptionPages());
  const Ui::TLabel& name = owner->GetPage(0).Find<Ui::TLabel>(u"lblCodePage");
  EXPECT_EQ(name.Caption, TUnicodeUtils::CodePageToString(1252));
  // The name changes with the number as it is typed, before any OK.
  owner->GetPage(0).Find<Ui::TNumber>(u"DefaultCodePage").Type(65001);
  EXPECT_EQ(name.Caption, TUnicodeUtils::CodePageToString(65001));
}

// Both kinds of unit test action go through the same steps. The two options are disabled until the
// box for registering results is clicked.
TEST(UnitTestPages, TheOptionsOfTheServerAreEnabledWhileTheResultsAreRegistered) {
  for (const StringView type : {u"dunit.run", u"dunitx.run"}) {
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(u"CZDelphiW32.bpl", type + String(u" XMLLoggerType=NUnit"));
    for (const StringView name : {u"TolvaneQuiet", u"XMLLoggerType"}) EXPECT_FALSE(owner.Find(name).IsEnabled());
    owner.Find(u"TolvaneRegisterResults").Click();
    for (const StringView name : {u"TolvaneQuiet", u"XMLLoggerType"}) EXPECT_TRUE(owner.Find(name).IsEnabled());
    // The list spells the item nunit, but the action was given NUnit. Since nobody touched the
    // choice, OK must give back the spelling of the action.
    EXPECT_EQ(owner.Find<Ui::TChoice>(u"XMLLoggerType").GetText(), u"nunit");
    EXPECT_EQ(pages.Applied(u"XMLLoggerType"), u"NUnit");
  }
}

TEST(ResourceCompilerPage, TheChoiceOfCompilerShowsFromDelphi2010AndAnUnlistedVersionIsKept) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(u"CZDelphiW32.bpl", u"resource.compile CompilerVersion=9 ResCompiler=cgrc");
  auto& versions = owner.Find<Ui::TChoice>(u"CompilerVersion");
  const Ui::TControl& compilers = owner.Find<Ui::TChoice>(u"ResCompiler");
  // Version 9 has no item in the list, and without a chosen version the choice of compiler stays
  // hidden.
  EXPECT_EQ(versions.GetIndex(), -1);
  EXPECT_FALSE(compilers.IsVisible());
  versions.Type(u"Delphi 2010");
  EXPECT_TRUE(compilers.IsVisible());
  versions.Type(u"C++ Builder 6");
  EXPECT_FALSE(compilers.IsVisible());
  EXPECT_EQ(pages.Applied(u"CompilerVersion"), u"8");
  // Hiding the choice of compiler does not clear it: cgrc is stored although the control is
  // invisible when OK is pressed.
  EXPECT_EQ(pages.Applied(u"ResCompiler"), u"cgrc");

  // Needs freshly opened pages, because the ones above have already replaced version 9 with 8.
  TOpenedPages kept;
  kept.Open(u"CZDelphiW32.bpl", u"resource.compile CompilerVersion=9");
  EXPECT_EQ(kept.Applied(u"CompilerVersion"), u"9");
}

TEST(PALOptionsPage, AToolVersionThatTheListDoesNotOfferIsKept) {
  const auto options = New<TPALOptions>();
  // The test rests on this default: 9 must be a version that the list does not offer.
  ASSERT_EQ(options->PALVersion, 9);
  options->DefaultCompiler = TPALCompilerVersion::CD102LINUX64;
  const auto owner = New<TPageOwner>(*options, TPageList{PALOptionsFrame});
  auto& versions = owner->Find<Ui::TChoice>(u"PALVersion");
  EXPECT_EQ(versions.GetIndex(), -1);
  EXPECT_EQ(owner->Find<Ui::TChoice>(u"DefaultCompiler").GetText(), u"Delphi 10.2 for Linux 64-bits");
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->PALVersion, 9);
  // The same owner is applied a second time, now with a real choice, to show that keeping the
  // unlisted version does not block a later change.
  versions.Type(u"Version 2");
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->PALVersion, 2);
}

// A loop variable that is not in the project still appears as the text of the box but is not added
// to its items, and OK stores it unchanged.
TEST(BPGFileIteratorPage, KeepsALoopVariableThatTheProjectDoesNotDefine) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(u"CZDelphiW32.bpl", u"var Known = x\nbpg.iterate BPGFile=a.bpg CZVariable=Gone");
  auto& variables = owner.Find<Ui::TChoice>(u"Variable");
  EXPECT_EQ(variables.GetText(), u"Gone");
  // Asserted before the first item is read below.
  ASSERT_EQ(variables.Items().size(), 1u);
  EXPECT_EQ(variables.Items()[0].Text, u"Known");
  EXPECT_EQ(pages.Applied(u"CZVariable"), u"Gone");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
