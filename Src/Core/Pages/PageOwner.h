#pragma once

#include "Core/Pages/PageBuilder.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Core {

using TPageList = std::vector<std::function<void(TPageBuilder&)>>;

/// The pages that are registered for an action or an options object.
TPageList RegisteredPagesOf(TPersistent& subject);

/// The tabbed form that edits an action or an options object. It creates all its pages before it reads any, and changes
/// the object only on OK or `Apply`.
class TPageOwner final : public Ui::TForm {
 public:
  explicit TPageOwner(TPersistent& subject) : TPageOwner(subject, RegisteredPagesOf(subject)) {}
  TPageOwner(TPersistent& subject, const TPageList& pages);

  int GetPageCount() const { return static_cast<int>(FPages.size()); }
  TPropertyPage& GetPage(int index) { return *FPages[CheckedIndex(index, FPages.size())]; }
  /// Null when no page has this name.
  TPropertyPage* FindPage(StringView name);
  /// Calls `notify` with the `T` of every page that has such a state.
  template <class T, class Notify>
  void Broadcast(Notify notify) {
    for (const auto& page : FPages) {
      if (T* state = page->template FindState<T>()) notify(*state);
    }
  }

  int GetActivePage() const { return FTabs.GetActiveTab(); }
  void ActivatePage(int index) { FTabs.SetActiveTab(index); }
  /// For the host to call when variables were added, renamed or removed.
  void VariableChanged();

  /// In tab order. The first page that refuses is activated.
  bool Validate();
  void Write();
  /// What OK does: writes the pages if all are valid.
  bool Apply();

 private:
  void Create() override;

  Ref<TPersistent> FSubject;
  Ui::TGroup& FTabs;
  std::vector<std::unique_ptr<TPageBuilder>> FPages;
  int FActivatedPage{0};
  /// Until `Create` has used them.
  TPageList FDescriptions;
};
using IPropertyPageOwner = TPageOwner;
using ICZOptionPageOwner = TPageOwner;

}  // namespace Norvik::Core
