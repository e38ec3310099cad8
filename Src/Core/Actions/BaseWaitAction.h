#pragma once

#include "Core/Actions/Action.h"
#include "Platform/Kernel/Clock.h"

namespace Norvik::Core {

/// Its message is logged as it is.
CZ_EXCEPTION(EWaitException, Exception);

/// The base of the actions that wait until something holds, and then run their children. A subclass gives the test. A
/// stop or terminate request ends the wait at once.
class TBaseWaitAction : public TCZAction {
  CZ_CLASS(TBaseWaitAction, TCZAction)
 public:
  TBaseWaitAction() { SetCanTerminate(true); }

  uint32_t PollInterval{2};  // seconds
  bool EnableTimeout{false};
  uint32_t Timeout{90};  // seconds
  /// Otherwise the action succeeds, and skips its children.
  bool FailIfTimedOut{true};

  bool GetTimedOut() const override { return FTimedOut; }
  /// Since the wait began, such as "2 minutes".
  String ElapsedTime() const;

 protected:
  virtual void InitialiseWaitFunction() {}
  /// Whether the wait is over.
  virtual bool WaitFunction() = 0;
  /// Called however the wait ends, unless `InitialiseWaitFunction` raised.
  virtual void FinalizeWaitFunction() {}

  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override;

 private:
  int64_t ElapsedSeconds() const;
  bool Attempt(const std::function<bool()>& step, StringView heading);
  bool WaitAndReport();
  bool Poll();
  bool HandleTimeout();
  bool RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments);

  Os::TMilliSeconds FStart{};
  /// At the last test.
  int32_t FSeconds{0};
  std::atomic<bool> FTimedOut{false};
};
using ICZWaitAction = TBaseWaitAction;

}  // namespace Norvik::Core
