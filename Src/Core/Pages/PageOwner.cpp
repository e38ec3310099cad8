#include "Core/Pages/PageOwner.h"

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionService.h"
#include "Core/Options/OptionsService.h"

namespace Norvik::Core {

TPageList RegisteredPagesOf(TPersistent& subject) {
  const auto* options = dynamic_cast<TCZOptionsObject*>(&subject);
  if (!options) return ActionService()->GetPropertyPages(subject.ClassType());
  const std::optional<TOptionInfo> info = OptionsService().GetOptionInfoFor(*options);
  return info ? info->Pages : TPageList();
}

TPageOwner::TPageOwner(TPersistent& subject, const TPageList& pages)
    : FSubject(&subject), FTabs(Add<TGroup>({}, TLayout::Tabs)), FDescriptions(pages) {
  const Ref<TCZAction> action = FSubject.As<TCZAction>();
  if (action) Caption = action->InternalGetActionName();
  if (const auto options = FSubject.As<TCZOptionsObject>()) Caption = options->GetOptionsName();
  AddDialogButtons(action && action->GetHelpTopicID() >= 0 ? std::optional(action->GetHelpTopicID()) : std::nullopt);

  OnCloseQuery += [this](Ui::TModalResult result, bool& canClose) {
    if (result == Ui::TModalResult::Ok) canClose = Apply();
  };
  FTabs.OnChange += [this] {
    GetPage(std::exchange(FActivatedPage, GetActivePage())).OnPageDeActivate();
    GetPage(FActivatedPage).OnPageActivate();
  };
}

void TPageOwner::Create() {
  RunEvent([&] {
    for (const auto& describe : std::exchange(FDescriptions, {})) {
      describe(*FPages.emplace_back(std::make_unique<TPageBuilder>(*this, *FSubject, FTabs.Add<TGroup>())));
    }
    for (const auto& page : FPages) page->Read();
    if (!FPages.empty()) FPages.front()->OnPageActivate();
  });
}

TPropertyPage* TPageOwner::FindPage(StringView name) {
  for (const auto& page : FPages) {
    if (SameText(page->PageName(), name)) return page.get();
  }
  return nullptr;
}

void TPageOwner::VariableChanged() {
  RunEvent([&] {
    for (const auto& page : FPages) page->OnVariableChanged();
  });
}

bool TPageOwner::Validate() {
  for (int index = 0; index < GetPageCount(); ++index) {
    if (GetPage(index).Validate()) continue;
    ActivatePage(index);
    return false;
  }
  return true;
}

void TPageOwner::Write() {
  for (const auto& page : FPages) page->Write();
}

bool TPageOwner::Apply() {
  if (!Validate()) return false;
  Write();
  if (const auto action = FSubject.As<TCZAction>()) action->Updated();
  return true;
}

}  // namespace Norvik::Core
