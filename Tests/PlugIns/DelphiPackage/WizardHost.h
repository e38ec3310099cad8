#pragma once

// A wizard host for the tests of the wizard "Change Delphi Compiler Version", whose selected project is an outline.

#include "Core/Utils/WizardService.h"
#include "Support/Outline.h"

namespace Norvik::DelphiPackage {

using namespace Core;

/// A host whose selected project is an outline.
class TOutlineWizardHost final : public TWizardService {
 public:
  Ref<ICZProject> Project;
  std::vector<TWizardRegistration> Wizards;
  bool Modified{false};

  void RegisterWizardClass(const TWizardRegistration& wizard) override { Wizards.push_back(wizard); }
  std::vector<Ref<TPersistent>> GetActionsOfType(const TClassInfo& actionClass) override {
    std::vector<Ref<TPersistent>> found;
    if (!Project) return found;
    const Ref<ICZAction> root = Project->GetActionLists()->GetStartActionList()->GetRootAction();
    for (int index = 0; index < root->GetChildActionCount(); ++index) {
      if (const Ref<ICZAction> action = root->GetChildAction(index); action->ClassType().InheritsFrom(actionClass))
        found.push_back(action);
    }
    return found;
  }
  void MarkSelectedProjectAsModified() override { Modified = true; }
};

}  // namespace Norvik::DelphiPackage
