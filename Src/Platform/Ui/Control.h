#pragma once

// A form is a tree of plain, mutable controls that knows no toolkit. Code changes it freely, on one thread; a back end
// shows it and catches up with it after every event. What a user does reaches the tree through the methods marked
// "input", which a test calls just as a back end does, and which a disabled control ignores.

#include <functional>
#include <optional>

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Ui {

class TControl;
class TForm;

/// Handlers, which run in the order in which `+=` added them.
template <class... Arguments>
class TEvent {
 public:
  void operator+=(std::function<void(Arguments...)> handler) { FHandlers.push_back(std::move(handler)); }
  void operator()(Arguments... arguments) const {
    for (const auto& handler : std::vector(FHandlers)) handler(arguments...);
  }
  bool IsEmpty() const { return FHandlers.empty(); }
  void Clear() { FHandlers.clear(); }

 private:
  std::vector<std::function<void(Arguments...)>> FHandlers;
};

/// 0xBBGGRR.
using TColor = uint32_t;
inline constexpr TColor Gray = 0x808080, Red = 0x0000FF, Blue = 0xFF0000, Navy = 0x800000;

enum class TKey { Enter, Escape, Insert, Delete, Up, Down, F2, F4 };
enum class TModifier { Shift, Ctrl };
using TModifiers = TSet<TModifier>;

struct THint {
  String Text;
  std::optional<TColor> Background;
};

class TControl : public TWeakReferencedObject {
 public:
  ~TControl() override;

  String Name;
  /// The label of a field, or the text of what has no label. "&" marks the accelerator, and "&&" is an "&".
  String Caption;
  String Hint;
  bool Enabled{true};
  bool Visible{true};
  /// Set by input that changes the value.
  bool Edited{false};

  /// Also when code sets another value.
  TEvent<> OnChange;
  TEvent<> OnClick, OnDoubleClick, OnFocus;
  /// A key was released.
  TEvent<TKey> OnKey;
  /// The selection of another control of the form was dragged here.
  TEvent<TControl&> OnDrop;
  /// May rewrite the hint of this control, or of any below it.
  TEvent<TControl&, THint&> OnHint;
  /// Runs after every event in the form: the place to enable and show what depends on other controls.
  TEvent<> OnUpdate;

  TControl* GetParent() const { return FParent; }
  /// Null while the control is in none.
  TForm* GetForm();
  const std::vector<Ref<TControl>>& Children() const { return FChildren; }
  /// Takes the control out of its parent, which may destroy it.
  void Remove();
  /// Visits this control and all below it, parents first.
  void ForEach(const std::function<void(TControl&)>& visit);

  /// The first control of this kind, here or below, that has this name or else this caption. `Find` raises for none.
  template <class T = TControl>
  T* TryFind(StringView name) {
    return static_cast<T*>(Search(name, [](TControl* control) { return dynamic_cast<T*>(control) != nullptr; }));
  }
  template <class T = TControl>
  T& Find(StringView name) {
    if (T* control = TryFind<T>(name)) return *control;
    throw EArgumentException(u"There is no control " + name);
  }

  /// By its own flag and those of all its parents.
  bool IsEnabled() const { return Enabled && (!FParent || FParent->IsEnabled()); }
  bool IsVisible() const { return Visible && (!FParent || FParent->IsVisible()); }
  bool IsFocused();
  /// Keeps `Enabled` in step with a condition.
  void EnableWhen(std::function<bool()> condition);

  // Input

  void Focus();
  virtual void Click() { Input(OnClick); }
  void DoubleClick() { Input(OnDoubleClick); }
  void ReleaseKey(TKey key);
  void Drop(TControl& source);
  THint RequestHint();

 protected:
  template <std::derived_from<TControl> T>
  T& Adopt(Ref<T> child, StringView caption) {
    child->Caption = caption;
    Adopt(child);
    return *child;
  }
  void Adopt(Ref<TControl> child);
  /// Runs `work` as one event. The form is updated when the outermost event ends.
  void Dispatch(const std::function<void()>& work);
  /// The same, unless the control is disabled.
  void Input(const std::function<void()>& work);
  /// Sets a value, and tells `OnChange` if it is another.
  template <class Value>
  void Change(Value& field, Value value) {
    if (field == value) return;
    field = std::move(value);
    Dispatch(OnChange);
  }

 private:
  TControl* Search(StringView name, bool (*isOfKind)(TControl*));

  TControl* FParent{nullptr};
  std::vector<Ref<TControl>> FChildren;
};

}  // namespace Norvik::Ui
