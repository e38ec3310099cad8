/*
 * Checks how the pages of the SDK tools turn boxes, radio buttons and file picks into the
 * properties of an action. Each test loads the plug-in, opens the pages of one outline through a
 * small fixture struct, operates the controls and applies. The stored form is read after Apply,
 * since until then a change lives only in the controls.
 */
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::DotNetFrameWork {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

/// The pages of the first action of the outline.
struct TPages {
  // Takes the first child of the root action, so the outline needs at least one action and any
  // further ones are ignored.
  explicit TPages(StringView outline)
      : Project(ProjectFromOutline(outline)),
        Action(Project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0)),
        Owner(New<TPageOwner>(*Action)) {
    Owner->ActivatePage(0);
  }
  Ui::TGroup& Page(StringView name) { return Owner->FindPage(name)->Controls(); }
  // Reads the action and not the controls, so a change shows here only after Apply.
  String Stored(StringView property) { return StoredFormOf(*Action).at(String(property)); }

  // The order of these members matters: they are initialised as declared, and Action is found
  // through Project, then Owner is built on Action.
  Ref<ICZProject> Project;
  Ref<TCZAction> Action;
  Ref<TPageOwner> Owner;
};

// The outline gives a scheme and a description but no ID. Apply must refuse with a single message,
// and succeed once the missing ID is filled in.
TEST(SDKToolPages, RefuseAnIncompleteReference) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  TScriptedDialogs dialogs;
  TPages pages(u"gac.install AssemblyPath=a.dll ReferenceCount=true RefScheme=FILEPATH RefDescription=d");
  EXPECT_FALSE(pages.Owner->Apply());
  EXPECT_THAT(dialogs.Shown, ElementsAre(u"Scheme, ID, and Description are all required for reference counting."));
  pages.Page(u"GAC Install").Find<Ui::TEdit>(u"RefID").SetText(u"x");
  EXPECT_TRUE(pages.Owner->Apply());
  EXPECT_EQ(pages.Stored(u"RefID"), u"x");
}

TEST(SDKToolPages, ShowTheOperationThatARunPerforms) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  TPages pages(u"gac.uninstall UseListFile=true UseAssemblyPath=true AssemblyListFile=l.txt AssemblyPath=a.dll");
  // Both flags are set, and the list file wins over the assembly path.
  EXPECT_TRUE(pages.Page(u"GAC Uninstall").Find<Ui::TCheck>(u"rbList").IsChecked());
  Click(pages.Page(u"GAC Uninstall"), u"rbName");
  pages.Page(u"GAC Uninstall").Find<Ui::TEdit>(u"AssemblyName").SetText(u"Lib");
  EXPECT_TRUE(pages.Owner->Apply());
  // Removal by name has no flag of its own: it is what remains when both others are False, so
  // choosing it must clear the two.
  EXPECT_EQ(pages.Stored(u"UseListFile"), u"False");
  EXPECT_EQ(pages.Stored(u"UseAssemblyPath"), u"False");
}

TEST(SDKToolPages, ChooseTheRegistrationModeFromTheBoxes) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  TPages pages(u"regasm.run AssemblyPath=a.dll GenRegFile=a.reg ExportToTLB=a.tlb");
  Ui::TGroup& page = pages.Page(u"Regasm Options");
  // Both file names are filled in from the start, yet it takes this click to choose a mode: a name
  // alone does not tick its box.
  Click(page, u"cbRegFile");
  EXPECT_TRUE(pages.Owner->Apply());
  EXPECT_EQ(pages.Stored(u"RegAsmMode"), u"asmGenerateRegFile");
  // The boxes exclude each other.
  Click(page, u"cbTypeLibrary");
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"cbRegFile").IsChecked());
  EXPECT_TRUE(pages.Owner->Apply());
  EXPECT_EQ(pages.Stored(u"RegAsmMode"), u"asmGenAndRegTLB");
  // Unregistering is a mode of its own, so the type library box, still ticked, can no longer be
  // stored as a mode. It goes to UnregisterTlb instead, and the registry file box is disabled.
  Click(page, u"rbUnregister");
  EXPECT_EQ(page.Find<Ui::TCheck>(u"cbTypeLibrary").Caption, u"Unregister type library (/tlb):");
  EXPECT_FALSE(page.Find<Ui::TCheck>(u"cbRegFile").IsEnabled());
  EXPECT_TRUE(pages.Owner->Apply());
  EXPECT_EQ(pages.Stored(u"RegAsmMode"), u"asmUnregister");
  EXPECT_EQ(pages.Stored(u"UnregisterTlb"), u"True");
}

// With the assembly in bin, bin/tlb/a.tlb is stored as tlb/a.tlb, while other/b.tlb lies outside
// that folder and keeps its full path.
TEST(SDKToolPages, StoreATypeLibraryBesideTheAssemblyRelativeToIt) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  TScriptedDialogs dialogs;
  TPages pages(u"regsvcs.run AssemblyFile=" + TestPath(u"bin/a.dll"));
  Ui::TGroup& page = pages.Page(u"Regsvcs Options");
  dialogs.Files.push_back({{TestPath(u"bin/tlb/a.tlb")}});
  dialogs.Files.push_back({{TestPath(u"other/b.tlb")}});
  // The expected values follow the order in which the files were queued, one pick for each round.
  for (const StringView expected : {u"tlb/a.tlb", u"other/b.tlb"}) {
    Click(page.Find<Ui::TEdit>(u"TlbFileName"), u"File...");
    EXPECT_TRUE(pages.Owner->Apply());
    EXPECT_EQ(pages.Stored(u"TlbFileName"), expected == u"tlb/a.tlb" ? String(expected) : TestPath(expected));
  }
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
