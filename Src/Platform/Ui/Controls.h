#pragma once

// The kinds of control, but for the table. A variant of a kind is an option, which is set before the form is shown.

#include "Platform/Kernel/Clock.h"
#include "Platform/Rtl/Variant.h"
#include "Platform/Ui/Control.h"

namespace Norvik::Ui {

enum class TModalResult { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };

/// Fires once, as an event of its form, when its time has passed.
class TTimer {
 public:
  TEvent<> OnTimer;

  /// Starts it again if it is running.
  void Start(Os::TMilliSeconds delay) { FDeadline = delay; }
  void Stop() { FDeadline.reset(); }

 private:
  friend class TForm;
  std::optional<Os::TDeadline> FDeadline;
};

/// Holds other controls. Its caption, if any, is a heading, or the title of its tab.
class TGroup : public TControl {
 public:
  enum class TLayout { Column, Row, Tabs };

  explicit TGroup(TLayout layout = TLayout::Column) : Layout(layout) {}

  const TLayout Layout;

  template <std::derived_from<TControl> T, class... Options>
  T& Add(StringView caption = {}, Options... options) {
    return Adopt(New<T>(options...), caption);
  }
  TGroup& AddRow(StringView heading = {}) { return Add<TGroup>(heading, TLayout::Row); }
  /// Appends a control that exists, taking it out of its former parent.
  void Embed(Ref<TControl> control) { Adopt(std::move(control)); }
  TTimer& AddTimer(std::function<void()> handler);

  int GetActiveTab() const { return FActiveTab; }
  void SetActiveTab(int index) { Change(FActiveTab, static_cast<int>(CheckedIndex(index, Children().size()))); }

 private:
  friend class TForm;
  int FActiveTab{0};
  std::vector<std::unique_ptr<TTimer>> FTimers;
};

class TLabel final : public TControl {
 public:
  std::optional<TColor> Color;
  bool Bold{false};
};

/// A push button; with `Result`, one that closes its form; with items, one that opens a menu after its click.
class TButton final : public TControl {
 public:
  TModalResult Result{TModalResult::None};
  /// A toggle shows `Down`, which a click inverts before the handlers run.
  bool IsToggle{false};
  bool Down{false};

  TButton& AddItem(StringView caption, std::function<void()> onClick);
  void Click() override;
};

TButton& AddButton(TGroup& group, StringView caption, std::function<void()> onClick);

class TEdit final : public TControl {
 public:
  /// A date is "yyyy-mm-dd" and a time "hh:nn:ss".
  enum class TStyle { Line, Password, Lines, Date, Time };

  explicit TEdit(TStyle style = TStyle::Line) : Style(style) {}

  /// A line may become a password, and back, at any time.
  TStyle Style;
  bool ReadOnly{false};

  const String& GetText() const { return FText; }
  void SetText(StringView text) { Change(FText, String(text)); }
  /// At most two, beside the text. They are the edit's children.
  TButton& AddButton(StringView caption, StringView hint, std::function<void()> onClick);

  /// Input: replaces the whole text.
  void Type(StringView text);

 private:
  String FText;
};

class TNumber final : public TControl {
 public:
  int64_t Min{INT64_MIN};
  int64_t Max{INT64_MAX};

  int64_t GetValue() const { return FValue; }
  /// Takes the nearest value in the range.
  void SetValue(int64_t value) { Change(FValue, std::max(Min, std::min(value, Max))); }

  /// Input.
  void Type(int64_t value);

 private:
  int64_t FValue{0};
};

enum class TCheckState { Unchecked, Checked, Grayed };

class TCheck final : public TControl {
 public:
  enum class TStyle { Box, ThreeStateBox, Radio };

  explicit TCheck(TStyle style = TStyle::Box) : Style(style) {}

  const TStyle Style;

  TCheckState GetState() const { return FState; }
  void SetState(TCheckState state);
  bool IsChecked() const { return FState == TCheckState::Checked; }
  void SetChecked(bool checked) { SetState(checked ? TCheckState::Checked : TCheckState::Unchecked); }
  /// Puts this radio button into the set of `other`, of which at most one is checked.
  void JoinRadios(TCheck& other);

  /// Input: checks a radio button, and takes a box from unchecked over grayed to checked.
  void Click() override;

 private:
  TCheckState FState{TCheckState::Unchecked};
  std::shared_ptr<std::vector<TWeakReference<TCheck>>> FRadios;
};

/// A text that stands for a value.
struct TItem {
  TItem(const char16_t* text) : Text(text) {}
  TItem(String text, Variant value = {}) : Text(std::move(text)), Value(std::move(value)) {}
  template <NamedEnum E>
  TItem(String text, E value) : TItem(std::move(text), static_cast<int32_t>(value)) {}

  bool operator==(const TItem&) const = default;

  String Text;
  Variant Value;
};

/// A drop-down. A fixed one shows an item or nothing; an editable one any text.
class TChoice final : public TControl {
 public:
  bool Editable{false};

  const std::vector<TItem>& Items() const { return FItems; }
  /// Keeps the text, unless the choice is fixed and no longer offers it. An item without a value stands for its text.
  void SetItems(std::vector<TItem> items);

  /// -1 when no item is shown.
  int GetIndex() const { return FShown.first; }
  void SetIndex(int index);
  const String& GetText() const { return FShown.second; }
  /// Both look for the item without regard to case.
  void SetText(StringView text);
  void SetValue(const Variant& value);
  /// That of the item that is shown.
  std::optional<Variant> GetValue() const;

  /// Input. Typing into a fixed choice picks the item with that text, if there is one.
  void Choose(int index);
  void Type(StringView text);

 private:
  int IndexOf(StringView text, String (*textOf)(const TItem&)) const;

  std::vector<TItem> FItems;
  std::pair<int, String> FShown{-1, {}};
};

/// An icon or a preview.
class TImage final : public TControl {
 public:
  /// The contents of a PNG or ICO file.
  TBytes Picture;
};

/// The file system, as a tree of folders or as a list of one folder's entries.
class TFiles final : public TControl {
 public:
  enum class TStyle { Tree, List };
  enum class TView { Icons, SmallIcons, List, Report };

  explicit TFiles(TStyle style) : Style(style) {}

  const TStyle Style;
  TView View{TView::List};
  bool MultiSelect{false};
  bool ShowHidden{false};
  /// Masks with ";" between them, for the files of a list.
  String Filter;

  /// The tree's selected folder, or the folder that the list shows. One that does not exist is ignored.
  const String& GetFolder() const { return FFolder; }
  void SetFolder(StringView folder);
  /// The paths that are selected in a list.
  const std::vector<String>& Selection() const { return FSelection; }
  /// Makes this tree and `list` show the same folder from now on.
  void Link(TFiles& list);
  /// The pop-up menu, which is the only child.
  TButton& AddMenu(StringView caption) { return Adopt(New<TButton>(), caption); }

  /// Input: a click on a folder of the tree or a double click on one of the list, and a selection in the list.
  void OpenFolder(StringView folder);
  void Select(std::vector<String> paths);

 private:
  String FFolder{u"/"};
  std::vector<String> FSelection;
};

}  // namespace Norvik::Ui
