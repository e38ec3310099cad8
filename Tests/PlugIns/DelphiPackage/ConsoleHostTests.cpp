// The Delphi package as the console host loads it: without its wizard and editors.

#include "Core/Pages/PropertyEditors.h"
#include "Fixture.h"
#include "WizardHost.h"

namespace Norvik::DelphiPackage {
namespace {

/// Loaded as the console host loads it.
class ConsoleHost : public TDelphiTest {
 protected:
  void SetUp() override {
    TCoreWizardService::Set(FHost);
    TDelphiTest::SetUp();
  }
  void TearDown() override { TCoreWizardService::Set(nullptr); }

  const Ref<TOutlineWizardHost> FHost{New<TOutlineWizardHost>()};
};

TEST_F(ConsoleHost, GetsNoWizardAndNoEditors) {
  EXPECT_TRUE(FHost->Wizards.empty());
  const Ref<ICZProject> project = ProjectFromOutline(u"resource.compile");
  const Ref<ICZAction> action = project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  EXPECT_EQ(CreatePropertyEditor(*action, u"CompilerVersion"), nullptr);
}

}  // namespace
}  // namespace Norvik::DelphiPackage
