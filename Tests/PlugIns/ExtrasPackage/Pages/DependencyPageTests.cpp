// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestRun.h"

namespace Norvik::ExtrasPackage {
namespace {

using namespace Core;
using namespace Testing;

// SetUp ties the references together: FAction is the first child of the root action in the
// project's start list, and FOwner gives the pages for that action.
class DependencyPages : public testing::Test {
 protected:
  void SetUp() override {
    LoadPlugInWithPages(u"CZExtras.bpl");
    FProject = ProjectFromOutline(u"filedependency.check ID=Watch MatchMode=dmStatic");
    FAction = FProject->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
    FOwner = New<TPageOwner>(*FAction);
  }

  Ui::TGroup& DatePage() { return FOwner->FindPage(u"Date to compare")->Controls(); }
  // Apply comes first because a click changes only the page; the stored form is read from the
  // action afterwards.
  String Applied(const String& property) {
    EXPECT_TRUE(FOwner->Apply());
    return StoredFormOf(*FAction).at(property);
  }

  Ref<ICZProject> FProject;
  Ref<TCZAction> FAction;
  Ref<TPageOwner> FOwner;
};

TEST_F(DependencyPages, TheFileModesAreOneChoiceWithTwoWays) {
  Click(DatePage(), u"Use date from file, filespec or directory:");
  EXPECT_EQ(Applied(u"MatchMode"), u"dmFileFolderOldest");
  // The click before this one stores the oldest file, and this one only switches the way within
  // the same choice, so two controls end in one MatchMode value.
  Click(DatePage(), u"Use date of newest file from selection");
  EXPECT_EQ(Applied(u"MatchMode"), u"dmFileFolderNewest");
  EXPECT_FALSE(DatePage().Find(u"Reset").IsEnabled());
  Click(DatePage(), u"Use date and time that action was last executed");
  EXPECT_EQ(Applied(u"MatchMode"), u"dmLastRun");
  EXPECT_TRUE(DatePage().Find(u"Reset").IsEnabled());
}

TEST_F(DependencyPages, TheLastRunIsStoredWhenThePageIsWritten) {
  FAction->PersistValue({}, u"LastRun", u"46000");
  // The owner from SetUp was made before LastRun was stored, so the test makes a new one.
  FOwner = New<TPageOwner>(*FAction);
  Click(DatePage(), u"Use date and time that action was last executed");
  Click(DatePage(), u"Reset");
  // Reset has changed only the page so far: the old value stands until Apply.
  EXPECT_EQ(FAction->RetrieveValue(u"LastRun", {}), u"46000");
  EXPECT_TRUE(FOwner->Apply());
  EXPECT_EQ(FAction->RetrieveValue(u"LastRun", {}), u"38353");
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
