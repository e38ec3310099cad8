#include "Platform/Ui/Controls.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Ui {

TTimer& TGroup::AddTimer(std::function<void()> handler) {
  TTimer& timer = *FTimers.emplace_back(std::make_unique<TTimer>());
  timer.OnTimer += std::move(handler);
  return timer;
}

TButton& TButton::AddItem(StringView caption, std::function<void()> onClick) {
  TButton& item = Adopt(New<TButton>(), caption);
  item.OnClick += std::move(onClick);
  return item;
}

void TButton::Click() {
  Input([&] {
    if (IsToggle) Down = !Down;
    OnClick();
    if (Result != TModalResult::None && GetForm()) GetForm()->Close(Result);
  });
}

TButton& AddButton(TGroup& group, StringView caption, std::function<void()> onClick) {
  TButton& button = group.Add<TButton>(caption);
  button.OnClick += std::move(onClick);
  return button;
}

TButton& TEdit::AddButton(StringView caption, StringView hint, std::function<void()> onClick) {
  Assert(Children().size() < 2, u"An edit has at most two buttons");
  TButton& button = Adopt(New<TButton>(), caption);
  button.Hint = hint;
  button.OnClick += std::move(onClick);
  return button;
}

void TEdit::Type(StringView text) {
  if (ReadOnly) return;
  Input([&] {
    Focus();
    Edited = true;
    SetText(text);
  });
}

void TNumber::Type(int64_t value) {
  Input([&] {
    Focus();
    Edited = true;
    SetValue(value);
  });
}

void TCheck::SetState(TCheckState state) {
  if (state == FState) return;
  Dispatch([&] {
    FState = state;
    if (FRadios && IsChecked()) {
      for (const TWeakReference<TCheck>& radio : *FRadios) {
        if (const Ref<TCheck> other = radio.Data(); other && other != this) other->SetChecked(false);
      }
    }
    OnChange();
  });
}

void TCheck::JoinRadios(TCheck& other) {
  if (!other.FRadios) other.FRadios = std::make_shared<std::vector<TWeakReference<TCheck>>>(1, &other);
  FRadios = other.FRadios;
  FRadios->emplace_back(this);
}

void TCheck::Click() {
  Input([&] {
    Focus();
    Edited = true;
    if (Style == TStyle::ThreeStateBox && FState == TCheckState::Unchecked) {
      SetState(TCheckState::Grayed);
    } else {
      SetChecked(Style == TStyle::Radio || !IsChecked());
    }
    OnClick();
  });
}

void TChoice::SetItems(std::vector<TItem> items) {
  FItems = std::move(items);
  for (TItem& item : FItems) {
    if (item.Value.IsEmpty()) item.Value = item.Text;
  }
  SetText(String(GetText()));
}

int TChoice::IndexOf(StringView text, String (*textOf)(const TItem&)) const {
  auto found = std::ranges::find(FItems, text, textOf);
  if (found == FItems.end()) {
    found = std::ranges::find_if(FItems, [&](const TItem& item) { return SameText(textOf(item), text); });
  }
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TChoice::SetIndex(int index) {
  Change(FShown, {index, index == -1 ? String() : FItems[CheckedIndex(index, FItems.size())].Text});
}

void TChoice::SetText(StringView text) {
  const int index = IndexOf(text, [](const TItem& item) { return item.Text; });
  Editable ? Change(FShown, {index, String(text)}) : SetIndex(index);
}

void TChoice::SetValue(const Variant& value) {
  SetIndex(IndexOf(value.AsString(), [](const TItem& item) { return item.Value.AsString(); }));
}

std::optional<Variant> TChoice::GetValue() const {
  return GetIndex() < 0 ? std::nullopt : std::optional(FItems[GetIndex()].Value);
}

void TChoice::Choose(int index) {
  Input([&] {
    Focus();
    Edited = true;
    SetIndex(index);
    OnClick();
  });
}

void TChoice::Type(StringView text) {
  if (!Editable) {
    if (const int index = IndexOf(text, [](const TItem& item) { return item.Text; }); index >= 0) Choose(index);
    return;
  }
  Input([&] {
    Focus();
    Edited = true;
    SetText(text);
  });
}

void TFiles::SetFolder(StringView folder) {
  if (!Os::DirectoryExists(folder)) return;
  String path = Os::ExcludeTrailingPathDelimiter(Os::ExpandFileName(folder));
  if (path != FFolder) FSelection.clear();
  Change(FFolder, std::move(path));
}

void TFiles::Link(TFiles& list) {
  OnChange += [this, &list] { list.SetFolder(GetFolder()); };
  list.OnChange += [this, &list] { SetFolder(list.GetFolder()); };
}

void TFiles::OpenFolder(StringView folder) {
  Input([&] {
    Focus();
    SetFolder(folder);
    OnClick();
  });
}

void TFiles::Select(std::vector<String> paths) {
  Input([&] {
    Focus();
    Change(FSelection, std::move(paths));
    OnClick();
  });
}

}  // namespace Norvik::Ui
