#pragma once

#include "Platform/Ui/Controls.h"

namespace Norvik::Ui {

/// The root of a tree of controls: a modal window, whose caption is its title.
class TForm : public TGroup {
 public:
  /// The keys that are held down during the present event.
  TModifiers Modifiers;

  TEvent<> OnShow;
  /// May keep the form open, by clearing the flag.
  TEvent<TModalResult, bool&> OnCloseQuery;
  /// For the back end: the form may have changed.
  std::function<void()> OnUpdated;

  /// Adds the closing row of "OK", "Cancel" and, with a context, "Help".
  TGroup& AddDialogButtons(std::optional<int> helpContext = {});

  /// Has the back end show the form until it is closed. Without one, it is cancelled at once.
  TModalResult ShowModal();
  void Close(TModalResult result);
  /// `None` while the form is open.
  TModalResult GetResult() const { return FResult; }
  Ref<TControl> GetFocused() const { return FFocused.Data(); }

  /// Runs `work` as one event, however many controls it changes.
  void RunEvent(const std::function<void()>& work);
  /// Fires the timers whose time has passed.
  void RunTimers();
  /// How long until `RunTimers` has work; nothing when no timer runs.
  std::optional<Os::TMilliSeconds> TimeToNextTimer();

 private:
  friend class TControl;

  void ForEachRunningTimer(const std::function<void(TTimer&)>& visit);

  TModalResult FResult{TModalResult::None};
  TWeakReference<TControl> FFocused;
  bool FInEvent{false};
};

}  // namespace Norvik::Ui
