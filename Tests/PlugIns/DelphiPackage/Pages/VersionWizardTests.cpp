// The wizard "Change Delphi Compiler Version", in a host that selected a project, and the editors of the resource
// compiler.

#include "Core/Classes/PropertyText.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Utils/WizardService.h"
#include "PlugIns/DelphiPackage/Fixture.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/WizardHost.h"
#include "Support/Outline.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"

namespace Norvik::DelphiPackage {
namespace {

/// The package registers its wizard once, as it loads; so the host is there before any test loads it.
TOutlineWizardHost& Host() {
  // A function-local static is built on the first call, so it does not matter in which order the
  // globals of the program are initialised. The one host lives until the program ends and carries
  // its state from test to test.
  static const Ref<TOutlineWizardHost> host = New<TOutlineWizardHost>();
  return *host;
}

class THostEnvironment final : public testing::Environment {
 public:
  // Global environments are set up before the first test runs, so the service already has a host
  // when a fixture loads the package.
  void SetUp() override { TCoreWizardService::Set(Ref(&Host())); }
  void TearDown() override { TCoreWizardService::Set(nullptr); }
};
// GoogleTest takes ownership of the environment, hence the bare `new`. The variable exists so that
// the registration happens during static initialisation, ahead of the test run.
testing::Environment* const hostEnvironment = testing::AddGlobalTestEnvironment(new THostEnvironment);

// Each test leaves its project in the shared host: the wizard changes it there, and `Values` reads
// it back from the same place.
class VersionWizard : public testing::Test {
 protected:
  void SetUp() override {
    LoadPlugInWithPages(PackageFile);
    // The host outlives the test, so what an earlier test left is cleared here. The list of
    // wizards stays, because the package fills it only once.
    FHost->Project = nullptr;
    FHost->Modified = false;
  }

  /// Runs the wizard on the project, with `work` playing the dialog.
  void Run(StringView outline, std::function<void(Ui::TForm&)> work) {
    FHost->Project = ProjectFromOutline(outline);
    // The lines below index the first wizard, so an empty list has to stop here. A second
    // registration would fail here too.
    ASSERT_EQ(FHost->Wizards.size(), 1u);
    EXPECT_EQ(FHost->Wizards[0].MenuText, u"Change Delphi Compiler Version");
    EXPECT_TRUE(FHost->Wizards[0].Flag);
    TScriptedDialogs dialogs;
    dialogs.Forms = {std::move(work)};
    FHost->Wizards[0].WizardClass->CreateInstance().As<IWizard>()->Execute();
    // The expectations inside `work` count for nothing if no dialog opens; comparing the titles
    // proves that exactly one did.
    EXPECT_EQ(dialogs.Shown, std::vector<String>{u"Change Delphi Compiler Version"});
  }

  /// A property of each action of the class, as files spell it.
  std::vector<String> Values(const TClassInfo& actionClass, StringView property) const {
    std::vector<String> values;
    const Ref<ICZAction> root = FHost->Project->GetActionLists()->GetStartActionList()->GetRootAction();
    // Only the direct children of the root are visited, so an action nested deeper would not show
    // up in the result.
    for (int index = 0; index < root->GetChildActionCount(); ++index) {
      const Ref<ICZAction> action = root->GetChildAction(index);
      // The class must match exactly; an action of a derived class is passed over. The values keep
      // the order of the outline, which the expected lists depend on.
      if (&action->ClassType() == &actionClass)
        values.push_back(GetPropAsString(*action, action->ClassType().GetProperty(property)));
    }
    return values;
  }

  TOutlineWizardHost* const FHost{&Host()};
};

// Two compiles with different versions, one resource compile and a `log` that must be neither
// counted nor changed: the dialog has to report 2 and 1.
constexpr StringView Project =
    u"delphi.compile DelphiVersion=Delphi7\n"
    u"resource.compile CompilerVersion=5\n"
    u"log hello\n"
    u"delphi.compile DelphiVersion=BCB6\n";

TEST_F(VersionWizard, SetsTheChosenVersionOnEveryCompilerAndResourceCompilerAction) {
  Run(Project, [](Ui::TForm& form) {
    EXPECT_TRUE(form.TryFind(u"Delphi actions found : 2"));
    EXPECT_TRUE(form.TryFind(u"Resource  Compiler actions found : 1"));
    auto& versions = form.Find<Ui::TChoice>(u"cboCompilerVersion");
    // The preselected version does not come from the project, whose actions hold Delphi7 and BCB6.
    EXPECT_EQ(versions.GetText(), u"Delphi 13");
    EXPECT_EQ(versions.Items().size(), 5u + 21u);
    versions.Type(u"Delphi XE2");
    Click(form, u"Ok");
  });
  // One choice is stored in two forms: "Delphi XE2" becomes the name DelphiXE2 for the compiler
  // actions and the number 16 for the resource compiler.
  EXPECT_EQ(Values(DelphiCompilerAction(), u"DelphiVersion"), (std::vector<String>{u"DelphiXE2", u"DelphiXE2"}));
  EXPECT_EQ(Values(BorlandResourceCompilerAction(), u"CompilerVersion"), std::vector<String>{u"16"});
  EXPECT_TRUE(FHost->Modified);
}

TEST_F(VersionWizard, CancelChangesNothing) {
  Run(Project, [](Ui::TForm& form) {
    // A version is chosen before cancelling, to show that the choice alone writes nothing to the
    // actions.
    form.Find<Ui::TChoice>(u"cboCompilerVersion").Type(u"Delphi XE2");
    Click(form, u"Cancel");
  });
  EXPECT_EQ(Values(DelphiCompilerAction(), u"DelphiVersion"), (std::vector<String>{u"Delphi7", u"BCB6"}));
  EXPECT_EQ(Values(BorlandResourceCompilerAction(), u"CompilerVersion"), std::vector<String>{u"5"});
  EXPECT_FALSE(FHost->Modified);
}

TEST_F(VersionWizard, WithoutSuchActionsOnlyCancelIsOffered) {
  Run(u"log hello", [](Ui::TForm& form) {
    EXPECT_TRUE(form.TryFind(u"Delphi actions found : 0"));
    auto& versions = form.Find<Ui::TChoice>(u"cboCompilerVersion");
    EXPECT_FALSE(versions.IsEnabled());
    EXPECT_TRUE(versions.Items().empty());
    EXPECT_FALSE(form.Find(u"Ok").IsEnabled());
    // A click on the disabled button must leave the result at None; the dialog is then still open,
    // and Cancel has to end it.
    Click(form, u"Ok");
    EXPECT_EQ(form.GetResult(), Ui::TModalResult::None);
    Click(form, u"Cancel");
  });
  EXPECT_FALSE(FHost->Modified);
}

TEST_F(VersionWizard, TheEditorsOfTheResourceCompilerNameTheVersions) {
  // No wizard runs here. The project goes into the host only because `Values` looks for the
  // actions there.
  FHost->Project = ProjectFromOutline(u"resource.compile CompilerVersion=7");
  const Ref<ICZAction> action =
      FHost->Project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  const std::unique_ptr<TDCDsgnPropertyEditor> versions = CreatePropertyEditor(*action, u"CompilerVersion");
  ASSERT_NE(versions, nullptr);
  versions->Attach({action}, action->ClassType().GetProperty(u"CompilerVersion"));
  // The stored number is not the product's own version: 7 is shown as "C++ Builder 5", and below
  // "delphi 2010" is stored as 14.
  EXPECT_EQ(versions->GetValue(), u"C++ Builder 5");
  std::vector<String> offered;
  versions->GetValues([&](StringView name) { offered.emplace_back(name); });
  EXPECT_EQ(offered.front(), u"Delphi 3");
  EXPECT_EQ(offered.back(), u"C++ Builder 6");
  // Names are matched without regard to case, but a name that is not in the list throws instead of
  // being stored.
  versions->SetValue(u"delphi 2010");
  EXPECT_EQ(Values(BorlandResourceCompilerAction(), u"CompilerVersion"), std::vector<String>{u"14"});
  EXPECT_THROW(versions->SetValue(u"Delphi 99"), EArgumentException);
  const std::unique_ptr<TDCDsgnPropertyEditor> editor = CreatePropertyEditor(*action, u"ScriptFile");
  const auto* script = dynamic_cast<TFileNameEdit*>(editor.get());
  // The cast gives null for an editor of another type, so the test must stop before it asks for
  // the filter.
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetFilter(), u"Resource Scripts (*.rc)|*.rc");
}

}  // namespace
}  // namespace Norvik::DelphiPackage
