// The wizard "Change Delphi Compiler Version": one version for every compiler and resource compiler action of the
// project that the host has selected.

#include "Core/Utils/WizardService.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr StringView Title = u"Change Delphi Compiler Version";

/// The actions that the wizard changes, and the property of each that holds the version's ordinal.
struct TVersionedActions {
  // A function, not the class itself, so that the tables below can be constants; it is called when
  // the form is built.
  const TClassInfo& (*Class)();
  StringView Property;
  StringView Found;
};

constexpr TVersionedActions Compilers{DelphiCompilerAction, u"DelphiVersion", u"Delphi actions found : "};
constexpr TVersionedActions ResourceCompilers{BorlandResourceCompilerAction, u"CompilerVersion",
                                              u"Resource  Compiler actions found : "};

// Searches for the actions once, in its constructor, and Apply later writes to exactly those
// objects. `FFound` holds references that keep them alive meanwhile.
class TChangeDelphiVersionForm final : public Ui::TForm {
 public:
  TChangeDelphiVersionForm() {
    Caption = Title;
    Add<Ui::TLabel>(u"Change the Delphi compiler version on all Delphi actions in the selected project. ");
    const Ref<IWizardService> wizards = TCoreWizardService::Get();
    for (auto& [kind, found] : FFound) {
      found = wizards->GetActionsOfType(kind->Class());
      Add<Ui::TLabel>(kind->Found + IntToStr(static_cast<int>(found.size())));
    }
    // One action of either kind is enough to enable the choice and the Ok button; with none the
    // user can only cancel.
    const bool any = !FFound[0].second.empty() || !FFound[1].second.empty();
    FVersions = &Add<Ui::TChoice>(u"New Compiler Version");
    FVersions->Name = u"cboCompilerVersion";
    FVersions->Enabled = any;
    if (any) {
      FVersions->SetItems(VersionItems(TVersionChoice::Delphi));
      // Preselects the last item: of 12 items, index 11.
      FVersions->SetIndex(static_cast<int>(FVersions->Items().size()) - 1);
    }
    Ui::TGroup& buttons = AddRow();
    Ui::TButton& ok = AddButton(buttons, u"Ok", [this] { Apply(); });
    ok.Result = Ui::TModalResult::Ok;
    ok.Enabled = any;
    buttons.Add<Ui::TButton>(u"Cancel").Result = Ui::TModalResult::Cancel;
  }

 private:
  void Apply() {
    const std::optional<Variant> version = FVersions->GetValue();
    // Without a chosen value no action is touched and the project is not marked as modified.
    if (!version) return;
    // The same value goes to both kinds, under the property name that each kind's table gives. The
    // property is looked up on the action's own class, so the wizard needs no knowledge of the
    // action types.
    for (const auto& [kind, found] : FFound) {
      for (const Ref<TPersistent>& action : found)
        action->ClassType().GetProperty(kind->Property).SetValue(*action, *version);
    }
    // The values are set directly on the objects, so the host has to be told that the project
    // changed.
    TCoreWizardService::Get()->MarkSelectedProjectAsModified();
  }

  std::pair<const TVersionedActions*, std::vector<Ref<TPersistent>>> FFound[2] = {{&Compilers, {}},
                                                                                  {&ResourceCompilers, {}}};
  // Set in the constructor to the control that Add returns; Apply reads the choice through it.
  Ui::TChoice* FVersions{nullptr};
};

class TDelphiChangeCompilerVersionWizard final : public TPersistent, public IWizard {
  CZ_CLASS(TDelphiChangeCompilerVersionWizard, TPersistent)
 public:
  // A new form for each run, so the actions are searched for again in the project selected at that
  // time.
  void Execute() override { New<TChangeDelphiVersionForm>()->ShowModal(); }
};

}  // namespace

void TDelphiChangeCompilerVersionWizard::Describe(TClassBuilder<TDelphiChangeCompilerVersionWizard>&) {}

void RegisterVersionWizard() {
  TCoreWizardService::Get()->RegisterWizardClass({.WizardClass = &TDelphiChangeCompilerVersionWizard::Class(),
                                                  .MenuText = String(Title),
                                                  .Description = String(Title),
                                                  .Flag = true});
}

}  // namespace Norvik::DelphiPackage
