#pragma once

#include <any>

#include "Core/Classes/Persistent.h"
#include "Platform/Ui/Controls.h"

namespace Norvik::Core {

class IStringExpand;
class TCZAction;
class TPageOwner;

CZ_EXCEPTION(EPageError, Exception);

/// A property of an object or, by a path with dots, of an object that it holds.
struct TBoundProperty {
  Ref<TPersistent> Object;
  const TPropertyInfo* Info{nullptr};

  /// Nothing when there is none.
  static std::optional<TBoundProperty> Find(TPersistent& root, StringView path);
  Variant GetValue() const { return Info->GetValue(*Object); }
  void SetValue(const Variant& value) const { Info->SetValue(*Object, value); }
};

/// Ties controls to a property.
struct TBinding {
  String Path;
  /// Puts the property's value into the controls.
  std::function<void(const Variant& stored)> Show;
  /// What the controls make of the property. Nothing keeps it as it is.
  std::function<std::optional<Variant>(const Variant& stored)> Take;
  /// Another value that the controls can show, for checking the page. May be empty.
  std::function<Variant(const Variant& stored)> Sample;
};

/// One tab that edits an action or an options object. It lives as long as its controls, so their handlers may refer to
/// it and to each other.
class TPropertyPage {
 public:
  TPropertyPage(TPageOwner& owner, TPersistent& subject, Ui::TGroup& controls);
  TPropertyPage(const TPropertyPage&) = delete;
  TPropertyPage& operator=(const TPropertyPage&) = delete;

  /// These run after the bindings have done their part.
  Ui::TEvent<> OnRead, OnWrite;
  Ui::TEvent<> OnPageActivate, OnPageDeActivate;
  /// To refuse the input, show a message and clear the flag.
  Ui::TEvent<bool&> OnValidate;
  /// May rewrite the hint of any control.
  Ui::TEvent<String&> OnShowHint;
  /// Variables were added, renamed or removed.
  Ui::TEvent<> OnVariableChanged;

  const String& PageName() const { return FControls.Caption; }
  Ui::TGroup& Controls() { return FControls; }
  /// A bound control is named after its property.
  template <class T = Ui::TControl>
  T& Find(StringView name) {
    return FControls.Find<T>(name);
  }
  TPageOwner& Owner() { return FOwner; }

  /// The object that is edited. The first form raises when it is no `T`, where the others give null.
  template <class T = TPersistent>
  T& Subject() {
    if (T* subject = SubjectAs<T>()) return *subject;
    throw Error(u"it does not edit a " + FSubject.ClassName());
  }
  template <class T>
  T* SubjectAs() {
    return Ref<TPersistent>(&FSubject).As<T>();
  }
  TCZAction* Action();
  /// The action, or else what expands the values of options.
  Ref<IStringExpand> Expander();

  /// The page's one value of a type, made at its first use: its own data, or what it offers to its siblings.
  template <class T>
  T& State() {
    if (!FindState<T>()) FStates.emplace_back(std::make_shared<T>());
    return *FindState<T>();
  }
  template <class T>
  T* FindState() {
    for (std::any& state : FStates) {
      if (auto* found = std::any_cast<std::shared_ptr<T>>(&state)) return found->get();
    }
    return nullptr;
  }

  /// Raises unless the subject has such a property, which can be written and is of one of these kinds.
  const TPropertyInfo& RequireProperty(StringView path, TSet<TTypeKind> kinds);
  void Bind(TBinding binding);
  const std::vector<TBinding>& Bindings() const { return FBindings; }

  void Read();
  bool Validate();
  void Write();

 protected:
  EPageError Error(StringView problem) const;

 private:
  TBoundProperty Resolve(StringView path);

  TPageOwner& FOwner;
  TPersistent& FSubject;
  Ui::TGroup& FControls;
  std::vector<TBinding> FBindings;
  std::vector<std::any> FStates;
};
using IPropertyPage = TPropertyPage;
using ICZOptionPage = TPropertyPage;

}  // namespace Norvik::Core
