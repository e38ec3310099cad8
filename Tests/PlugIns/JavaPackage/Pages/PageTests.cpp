// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Core/Options/OptionsService.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/StandIn.h"
#include "Support/TestRun.h"

namespace Norvik::JavaPackage {
namespace {

using namespace Core;
using namespace Testing;
using testing::HasSubstr;
using testing::Not;

// Opens the action's pages and the options page without a screen, works their controls and
// compares what is stored afterwards. A test opens a page, changes it and then calls `Applied` for
// an action or `SavedOptions` for the options.
class JavaPages : public testing::Test {
 protected:
  void SetUp() override {
    // The file must be in place before the plug-in loads, or the search for JDKs would fill the
    // list with those of the machine.
    WriteTestFile(Os::GetProductIniFileName(),
                  "[JDK]\nName0=Stub\nHome0=/stub\nClassPath0=x;;y\nCompilerType0=Sun Javac 1.6\n"
                  "Name1=Jikes\nHome1=/jikes\nCompilerType1=Jikes\nIsDefault1=1\n");
    TCZOptionsStore::ForgetFiles();
    // Only the first test of the process really loads the plug-in, which is why the options are
    // loaded again below.
    LoadPlugInWithPages(u"CZJava.bpl");
    // Each test begins with the JDKs of the file, whatever the one before saved.
    OptionsList()->LoadOptions();
  }

  /// Opens the pages of the one action of an outline.
  TPageOwner& Open(StringView action) {
    // Project, action and page owner are kept in members, so the returned reference stays good
    // until the next call of an open method replaces them.
    FProject = ProjectFromOutline(action);
    FAction = FProject->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
    FOwner = New<TPageOwner>(*FAction);
    return *FOwner;
  }
  // `Applied` reads the action, so a test that opens the options must use `SavedOptions` instead.
  TPageOwner& OpenJDKOptions() {
    FOptions = OptionsList()->GetOptionsObject(u"Compilers", u"JDK Configuration");
    FOwner = New<TPageOwner>(*FOptions);
    return *FOwner;
  }
  TStoredForm Applied() {
    EXPECT_TRUE(FOwner->Apply());
    return StoredFormOf(*FAction);
  }
  /// The machine's options after OK.
  std::string SavedOptions() {
    // Apply hands the page's changes to the options object and SaveOptions writes them to the
    // file, so the order matters: saving first would write the old list.
    EXPECT_TRUE(FOwner->Apply());
    OptionsList()->SaveOptions();
    std::string text = ReadTestFile(Os::GetProductIniFileName());
    std::erase(text, '\r');
    return text;
  }
  static Ui::TGroup& Tab(TPageOwner& owner, StringView name) { return owner.FindPage(name)->Controls(); }

  // Within reach of the tests, since one of them reads the stored form before it applies the
  // pages.
  Ref<TCZAction> FAction;

 private:
  Ref<ICZProject> FProject;
  Ref<ICZOptionsObject> FOptions;
  Ref<TPageOwner> FOwner;
};

TEST_F(JavaPages, StoreTheTargetBeforeAssertions) {
  Ui::TGroup& page = Tab(Open(u"java.compile JDK=Stub Target=jt13 Assertions=false"), u"Options");
  // The action starts at 1.3, where it refuses Assertions. If the page stored Assertions before
  // the new target, the True would be lost.
  page.Find<Ui::TChoice>(u"Target").Choose(4);  // 1.4
  Click(page, u"Assertions");
  const TStoredForm stored = Applied();
  EXPECT_EQ(stored.at(u"Target"), u"jt14");
  EXPECT_EQ(stored.at(u"Assertions"), u"True");
}

TEST_F(JavaPages, ShowTheSettingsOfTheChosenJDKsCompiler) {
  TPageOwner& owner = Open(u"java.compile JDK=Jikes CompilerType=Jikes\n  java.compiler.jikes Pedantic=true");
  Ui::TGroup& options = Tab(owner, u"Options");
  Ui::TGroup& custom = Tab(owner, u"Custom Settings");
  auto& jdks = options.Find<Ui::TChoice>(u"JDK/Compiler :");
  // Tells three states apart: checked, unchecked, and no such box at all. It searches anew on each
  // call because the box comes and goes with the chosen JDK.
  const auto isPedantic = [&] {
    const auto* box = custom.TryFind<Ui::TCheck>(u"Pedantic");
    return box ? std::optional(box->IsChecked()) : std::nullopt;
  };
  EXPECT_EQ(isPedantic(), true);
  EXPECT_EQ(options.Find<Ui::TLabel>(u"Compiler : Jikes").Caption, u"Compiler : Jikes");
  jdks.Choose(0);  // Stub, whose compiler has no settings
  EXPECT_EQ(isPedantic(), std::nullopt);
  EXPECT_TRUE(custom.Find(u"This Compiler does not have any Custom Options").IsVisible());
  jdks.Choose(1);  // the action's own JDK brings its own settings back
  EXPECT_EQ(isPedantic(), true);
  // The prefix "0." stands for the action's first child, which here is the settings object.
  EXPECT_EQ(Applied().at(u"0.Pedantic"), u"True");

  // Opened afresh to apply while Stub is chosen: the Jikes settings must then be gone from the
  // action and not merely hidden.
  Tab(Open(u"java.compile JDK=Jikes CompilerType=Jikes\n  java.compiler.jikes Pedantic=true"), u"Options")
      .Find<Ui::TChoice>(u"JDK/Compiler :")
      .Choose(0);
  const TStoredForm stored = Applied();
  EXPECT_EQ(stored.at(u"JDK"), u"Stub");
  EXPECT_EQ(stored.count(u"0.Pedantic"), 0u);
}

TEST_F(JavaPages, LeaveTheSettingsOfEachCompilerAsTheyWere) {
  // The second outline pairs the Jikes JDK with Borland settings. Opening and applying the pages
  // without a change must not swap them for Jikes settings.
  for (const StringView outline :
       {u"java.compile JDK=Jikes CompilerType=Jikes\n  java.compiler.jikes Pedantic=true KeyWordMap=k TabValue=4",
        u"java.compile JDK=Jikes CompilerType=Jikes\n  java.compiler.borland Quiet=true Exclude=x"}) {
    Open(outline);
    // Taken after the pages are open and before they are applied, so the comparison shows what
    // Apply alone changes.
    const TStoredForm before = StoredFormOf(*FAction);
    EXPECT_EQ(Applied(), before) << ToUtf8(outline);
  }
}

TEST_F(JavaPages, EditTheJDKsAsCopiesUntilOK) {
  Ui::TGroup& page = OpenJDKOptions().GetPage(0).Controls();
  auto& jdks = page.Find<Ui::TTable>(u"JDKs");
  auto& entries = page.Find<Ui::TTable>(u"ClassPath");
  ASSERT_EQ(jdks.Count(), 2);
  // An empty entry between two ";" is one of its own.
  EXPECT_EQ(entries.GetLines().GetText(), u"x\r\n\r\ny\r\n");
  EXPECT_EQ(page.Find<Ui::TChoice>(u"Compiler type :").GetText(), u"Sun Javac 1.6");
  // Clearing the default on the first JDK leaves it the default.
  auto& isDefault = page.Find<Ui::TCheck>(u"Default JDK");
  // The file marks Jikes as the default, so this click gives the mark to Stub. The click further
  // down tries to take it away again, and IsDefault0=1 in the saved file shows that it stays.
  Click(page, u"Default JDK");
  EXPECT_TRUE(isDefault.IsChecked());
  Click(page, u"Default JDK");
  page.Find<Ui::TEdit>(u"ClassPathEntry").Type(u"z");
  Click(page, u"AddEntry");
  page.Find<Ui::TEdit>(u"Name :").Type(u"Renamed");
  // The table follows the name as it is typed, without waiting for OK.
  EXPECT_EQ(jdks.Row(0).Text(), u"Renamed");
  // Choosing another row must fill the fields from that JDK. Jikes has no class path, so Stub's
  // four entries have to disappear, and it has lost the default mark to Stub.
  jdks.ClickRows({1});
  EXPECT_EQ(page.Find<Ui::TEdit>(u"Name :").GetText(), u"Jikes");
  EXPECT_FALSE(isDefault.IsChecked());
  EXPECT_EQ(entries.Count(), 0);
  const std::string saved = SavedOptions();
  EXPECT_THAT(saved,
              HasSubstr("Name0=Renamed\nHome0=/stub\nClassPath0=x;;y;z\nCompilerType0=Sun Javac 1.6\nIsDefault0=1\n"
                        "Name1=Jikes\nHome1=/jikes\nClassPath1=\nCompilerType1=Jikes\nIsDefault1=0\n"));
}

TEST_F(JavaPages, AddAndDeleteJDKs) {
  Ui::TGroup& page = OpenJDKOptions().GetPage(0).Controls();
  auto& jdks = page.Find<Ui::TTable>(u"JDKs");
  Click(page, u"AddJDK");
  EXPECT_EQ(jdks.Count(), 3);
  EXPECT_EQ(page.Find<Ui::TEdit>(u"Name :").GetText(), u"New JDK Definition");
  // Two JDKs come from the file and one was just added. Each deletion has to select another row,
  // or the next click would have nothing to delete.
  for (int i = 0; i < 3; ++i) Click(page, u"DeleteJDK");
  EXPECT_EQ(jdks.Count(), 0);
  EXPECT_EQ(page.Find<Ui::TEdit>(u"Name :").GetText(), u"");
  // With no JDK left there is nothing selected, so the fields are empty and the button is off.
  EXPECT_FALSE(page.Find(u"DeleteJDK").IsEnabled());
  EXPECT_THAT(SavedOptions(), Not(HasSubstr("Name0")));
}

TEST_F(JavaPages, EditTheClassPathEntryByEntry) {
  Ui::TGroup& page = OpenJDKOptions().GetPage(0).Controls();
  auto& entries = page.Find<Ui::TTable>(u"ClassPath");
  auto& entry = page.Find<Ui::TEdit>(u"ClassPathEntry");
  // No entry has been typed yet, so there is nothing to add.
  EXPECT_FALSE(page.Find(u"AddEntry").IsEnabled());
  // The rows are x, an empty one and y; y is the last and cannot move down.
  entries.ClickRows({2});
  EXPECT_EQ(entry.GetText(), u"y");
  EXPECT_FALSE(page.Find(u"Move down").IsEnabled());
  entry.Type(u"w");
  Click(page, u"Replace");
  // Replace gives x, empty, w. The first move makes it x, w, empty and the second w, x, empty,
  // which works only if the selection travels with the moved row. Row 2 is then the empty entry,
  // and deleting it leaves w;x.
  Click(page, u"Move up");
  Click(page, u"Move up");
  EXPECT_FALSE(page.Find(u"Move up").IsEnabled());
  EXPECT_TRUE(page.Find(u"Move down").IsEnabled());
  entries.ClickRows({2});
  Click(page, u"DeleteEntry");
  EXPECT_EQ(entries.GetLines().GetText(), u"w\r\nx\r\n");
  EXPECT_THAT(SavedOptions(), HasSubstr("ClassPath0=w;x\n"));
}

}  // namespace
}  // namespace Norvik::JavaPackage
