#include <cmath>

#include "Core/Actions/Action.h"
#include "Core/FlowControlActions/Registration.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

/// Waits for a fixed time. Stop and terminate end the wait early.
class TCZDelayAction final : public TCZAction {
  CZ_CLASS(TCZDelayAction, TCZAction)
 public:
  TCZDelayAction() { SetCanTerminate(true); }

  uint32_t Delay{1000};  // milliseconds

  String GetFormattedDescription() const override;
  void StopSignalled() override {
    TerminateAction();
    Inherited::StopSignalled();
  }

 protected:
  bool Execute() override;
};

void TCZDelayAction::Describe(TClassBuilder<TCZDelayAction>& self) {
  self.StoredAs(u"action.delay")
      .Action({.Name = u"Delay", .HelpTopic = 2930, .QuickHelp = u"Delay.html", .Keywords = u"Wait Pause Sleep"});
  CZ_PROPERTY(self, Delay).Help(u"The period in ms to wait");
}

String TCZDelayAction::GetFormattedDescription() const {
  constexpr std::pair<uint32_t, StringView> units[] = {{3'600'000, u"hour"}, {60'000, u"minute"}, {1000, u"second"}};
  for (const auto& [length, unit] : units) {
    if (Delay > 0 && Delay % length == 0)
      return Format(u"Delay %u %s%s", Delay / length, unit, Delay == length ? u"" : u"s");
  }
  return Format(u"Delay %ums", Delay);
}

bool TCZDelayAction::Execute() {
  SendMessage(GetFormattedDescription());
  SendProgress(u"Delaying...", 0);
  const uint32_t step = std::max(100u, Delay / 100);
  for (uint32_t elapsed = 0; elapsed < Delay;) {
    const uint32_t time = std::min(step, Delay - elapsed);
    switch (Wait(time)) {
      case TWaitOutcome::Terminated: return Fail(u"Action Terminated by user");
      case TWaitOutcome::Stopped: return Fail(u"Action stopped by user");
      case TWaitOutcome::Elapsed: elapsed += time;
    }
    SendProgress(u"Delaying...", static_cast<int>(std::lround(100.0 * elapsed / Delay)));
  }
  SendMessage(u"Delay expired, continuing run", Success);
  return true;
}

}  // namespace

const TClassInfo& DelayAction() { return TCZDelayAction::Class(); }

}  // namespace Norvik::Core
