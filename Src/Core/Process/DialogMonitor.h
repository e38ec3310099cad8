#pragma once

#include "Platform/Os/ProcessProbe.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

/// Frees a build from a program that sits idle behind a dialog. Any thread may read its state.
class TCZDialogMonitor final : public TWeakReferencedObject {
 public:
  enum class TState { NoDialog, Closed, Terminated };
  /// Of a program that had to be killed.
  static constexpr int ExitCode = 995;

  explicit TCZDialogMonitor(std::unique_ptr<Os::IProcessProbe> probe) : FProbe(std::move(probe)) {}

  /// Returns when the program has ended.
  void Watch();

  bool IsActive() const { return FIsActive; }
  TState GetDialogState() const { return FState; }
  String GetDialogText() const;

 private:
  void Dismiss(const Os::IProcessProbe::TDialog& dialog);

  std::unique_ptr<Os::IProcessProbe> FProbe;
  std::atomic<bool> FIsActive{true};
  std::atomic<TState> FState{TState::NoDialog};
  mutable std::mutex FTextLock;
  String FText;
};
using ICZDialogMonitor = TCZDialogMonitor;

/// A monitor that watches on a thread of its own.
Ref<ICZDialogMonitor> CreateDialogMonitor(const Os::TChildProcess& child);

}  // namespace Norvik::Core
