#include "Platform/Ui/Control.h"

#include "Platform/Ui/Form.h"

namespace Norvik::Ui {

TControl::~TControl() {
  for (const Ref<TControl>& child : FChildren) child->FParent = nullptr;
}

TForm* TControl::GetForm() { return FParent ? FParent->GetForm() : dynamic_cast<TForm*>(this); }

void TControl::Adopt(Ref<TControl> child) {
  child->Remove();
  child->FParent = this;
  FChildren.push_back(std::move(child));
}

void TControl::Remove() {
  const Ref<TControl> self(this);
  if (TControl* parent = std::exchange(FParent, nullptr)) std::erase(parent->FChildren, self);
}

void TControl::ForEach(const std::function<void(TControl&)>& visit) {
  visit(*this);
  for (const Ref<TControl>& child : std::vector(FChildren)) child->ForEach(visit);
}

TControl* TControl::Search(StringView name, bool (*isOfKind)(TControl*)) {
  TControl* found = nullptr;
  for (String TControl::*text : {&TControl::Name, &TControl::Caption}) {
    ForEach([&](TControl& control) {
      if (!found && control.*text == name && isOfKind(&control)) found = &control;
    });
  }
  return found;
}

void TControl::Dispatch(const std::function<void()>& work) {
  const Ref<TControl> keepAlive(this);
  if (TForm* form = GetForm()) return form->RunEvent(work);
  work();
}

void TControl::Input(const std::function<void()>& work) {
  if (IsEnabled()) Dispatch(work);
}

bool TControl::IsFocused() { return GetForm() && GetForm()->GetFocused() == this; }

void TControl::EnableWhen(std::function<bool()> condition) {
  OnUpdate += [this, condition = std::move(condition)] { Enabled = condition(); };
}

void TControl::Focus() {
  if (!GetForm() || IsFocused()) return;
  Input([&] {
    GetForm()->FFocused = this;
    OnFocus();
  });
}

void TControl::ReleaseKey(TKey key) {
  Input([&] { OnKey(key); });
}

void TControl::Drop(TControl& source) {
  Input([&] { OnDrop(source); });
}

THint TControl::RequestHint() {
  THint hint{Hint};
  for (TControl* control = this; control; control = control->FParent) control->OnHint(*this, hint);
  return hint;
}

}  // namespace Norvik::Ui
