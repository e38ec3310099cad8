/*
 * Polls a child process for a dialog that blocks it, and gets rid of the dialog by ever harder
 * means: close, quit, kill.
 */
#include "Core/Process/DialogMonitor.h"

#include <thread>

namespace Norvik::Core {
namespace {

constexpr Os::TMilliSeconds PollInterval{5000};
constexpr Os::TMilliSeconds TimeToComply{1000};

}  // namespace

void TCZDialogMonitor::Watch() {
  bool wasShowingDialog = false;
  do {
    // `continue` goes to the loop condition, so a busy program still gets the wait.
    if (!FProbe->IsIdle()) continue;
    const auto dialog = FProbe->FindDialog();
    // Acts only when the idle poll before found a dialog too, so a first sighting alone does
    // nothing.
    if (std::exchange(wasShowingDialog, dialog.has_value()) && dialog) Dismiss(*dialog);
  } while (!FProbe->WaitForExit(PollInterval));
  FProbe.reset();
  FIsActive = false;
}

void TCZDialogMonitor::Dismiss(const Os::IProcessProbe::TDialog& dialog) {
  const auto goesAway = [&] {
    if (FProbe->WaitForExit(TimeToComply)) return true;
    const auto shown = FProbe->FindDialog();
    return !shown || shown->Window != dialog.Window;
  };
  {
    const std::lock_guard guard(FTextLock);
    FText = dialog.Text.empty() ? String() : dialog.Text + LineBreak;
  }
  // Each state is set first, so that whoever sees the program end also sees why.
  FState = TState::Closed;
  FProbe->CloseDialog(dialog);
  if (goesAway()) return;
  FProbe->Quit();
  if (goesAway()) return;
  FState = TState::Terminated;
  FProbe->Kill();
}

String TCZDialogMonitor::GetDialogText() const {
  const std::lock_guard guard(FTextLock);
  return FText;
}

Ref<ICZDialogMonitor> CreateDialogMonitor(const Os::TChildProcess& child) {
  const auto monitor = New<TCZDialogMonitor>(Os::NewProcessProbe(child));
  // The captured reference keeps the monitor alive until `Watch` returns, even if the caller lets
  // go of it.
  std::thread([monitor] { monitor->Watch(); }).detach();
  return monitor;
}

}  // namespace Norvik::Core
