#include "Platform/Ui/Form.h"

#include "Platform/Rtl/Finally.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Ui {

TGroup& TForm::AddDialogButtons(std::optional<int> helpContext) {
  TGroup& row = AddRow();
  row.Add<TButton>(u"OK").Result = TModalResult::Ok;
  row.Add<TButton>(u"Cancel").Result = TModalResult::Cancel;
  if (helpContext) AddButton(row, u"Help", [context = *helpContext] { ShowHelp(context); });
  return row;
}

TModalResult TForm::ShowModal() {
  const Ref<IBackEnd> backEnd = GetBackEnd();
  FResult = TModalResult::None;
  if (backEnd) {
    RunEvent(OnShow);
    if (FResult == TModalResult::None) backEnd->RunForm(*this);
  }
  if (FResult == TModalResult::None) FResult = TModalResult::Cancel;
  return FResult;
}

void TForm::Close(TModalResult result) {
  RunEvent([&] {
    bool canClose = true;
    OnCloseQuery(result, canClose);
    if (canClose) FResult = result;
  });
}

void TForm::RunEvent(const std::function<void()>& work) {
  if (FInEvent) return work();
  FInEvent = true;
  const Finally leave([&] { FInEvent = false; });
  work();
  ForEach([](TControl& control) { control.OnUpdate(); });
  if (OnUpdated) OnUpdated();
}

void TForm::ForEachRunningTimer(const std::function<void(TTimer&)>& visit) {
  ForEach([&](TControl& control) {
    auto* group = dynamic_cast<TGroup*>(&control);
    // By index, since a handler may add a timer.
    for (size_t index = 0; group && index < group->FTimers.size(); ++index) {
      if (TTimer& timer = *group->FTimers[index]; timer.FDeadline) visit(timer);
    }
  });
}

void TForm::RunTimers() {
  ForEachRunningTimer([&](TTimer& timer) {
    if (!timer.FDeadline->HasPassed()) return;
    timer.Stop();
    RunEvent(timer.OnTimer);
  });
}

std::optional<Os::TMilliSeconds> TForm::TimeToNextTimer() {
  std::optional<Os::TMilliSeconds> next;
  ForEachRunningTimer(
      [&](TTimer& timer) { next = std::min(next.value_or(Os::Infinite), timer.FDeadline->BlockingTime()); });
  return next;
}

}  // namespace Norvik::Ui
