/*
 * Asks a process, given by its ID, to end, and can kill it after a time limit. Execute expands and
 * parses the ID, finds the process, sends the request and, if Timeout is set, leaves the rest to
 * KillIfItLingers. Without Timeout the action does not wait, so success means only that the
 * request went out.
 */
#include "Platform/Kernel/Error.h"
#include "Platform/Os/RunningProcess.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

/// Asks a process to end, and can kill one that does not.
class TCZCloseProcessAction final : public TCZAction {
  CZ_CLASS(TCZCloseProcessAction, TCZAction)
 public:
  TCZCloseProcessAction() { SetCanTerminate(true); }

  String ProcessID;
  // The number that Execute last parsed, kept for the description; until the first run that shows
  // PID 0.
  uint32_t ProcessIDInt{0};
  bool Timeout{false};
  int32_t TimeoutLimit{3};  // seconds
  bool SendWMClose{false};

  String GetFormattedDescription() const override {
    return Format(SendWMClose ? u"Close Process [ PID:%u ]" : u"Quit Process [ PID:%u ]", ProcessIDInt);
  }

 protected:
  bool Execute() override;

 private:
  /// False when the action was terminated meanwhile.
  bool KillIfItLingers(const Os::TRunningProcess& process);
};

void TCZCloseProcessAction::Describe(TClassBuilder<TCZCloseProcessAction>& self) {
  self.StoredAs(u"action.process.close")
      .Action({.Name = u"Close Process",
               .HelpTopic = 5550,
               .QuickHelp = u"Plugins\\CloseProcess.html",
               .Keywords = u"Window"});
  self.Section(u"Close Process");
  CZ_PROPERTY(self, ProcessID)
      .Caption(u"Process ID")
      .Help(u"The Windows Process ID of the process to send the close process message to");
  CZ_PROPERTY(self, ProcessIDInt).NotStored().Hidden();
  CZ_PROPERTY(self, Timeout)
      .Caption(u"Timeout")
      .Help(u"Set to true to close the process if it doesn't quit in a resonable time");
  CZ_PROPERTY(self, TimeoutLimit).Caption(u"Timeout Limit").Help(u"The time to wait before closing the process");
  CZ_PROPERTY(self, SendWMClose)
      .Caption(u"Send Close")
      .Help(u"Set this to send a WM_Close message, otherwise a WM_Quit will be sent");
}

bool TCZCloseProcessAction::Execute() {
  // Stands for a text that is not a number: "abc" becomes 99999999 and is refused below. That
  // number itself is refused in the same way.
  constexpr int32_t InvalidID = 99999999;
  const std::optional<String> text = TryExpandExpression(u"ProcessID", ProcessID);
  if (!text) return false;
  const int32_t id = TryStrToInt(Trim(*text)).value_or(InvalidID);
  // Set before the check, so after a failure the description shows the refused number and not that
  // of an earlier run.
  ProcessIDInt = id;
  if (id == InvalidID) return Fail(Format(u"Invalid Process ID : %d", id));

  SendMessage(Format(u"Closing Process with ID %d", id));
  const auto process = Os::TRunningProcess::Find(id);
  if (!process) return Fail(u"A window handle for the desired process ID could not be found.");
  SendMessage(SendWMClose ? u"Sending main window a WM_CLOSE message" : u"Sending main window a WM_QUIT message");
  try {
    process->AskToEnd();
    // False comes only from a termination of this action during the wait; the action then ends
    // unsuccessfully without a further message.
    if (Timeout && !KillIfItLingers(*process)) return false;
  } catch (const Os::EOSError& error) {
    // Covers system errors from the request as well as from the wait and the kill.
    return Fail(error.SystemMessage());
  }
  SendMessage(u"Success", Success);
  return true;
}

bool TCZCloseProcessAction::KillIfItLingers(const Os::TRunningProcess& process) {
  // A negative limit counts as 0, so -5 does not wait. The event lets a termination of this action
  // cut the wait short.
  if (process.WaitForEnd(std::chrono::seconds(std::max(TimeoutLimit, 0)), GetExecuteEvent())) return true;
  // The wait can end early because of a termination as well as by running out, so this is asked
  // before the kill; otherwise stopping the action would kill the process.
  if (IsTerminateRequested()) return false;
  SendMessage(u"Timed out waiting for process to close. Terminating process.");
  process.Kill();
  // The next action may need the files and ports that it held.
  process.WaitForEnd(Os::TDeadline::InRealTime(std::chrono::seconds(10)), GetExecuteEvent());
  // The result of the second wait is not used: true means that the kill was issued, not that the
  // process was seen to end.
  return true;
}

}  // namespace

const TClassInfo& CloseProcessAction() { return TCZCloseProcessAction::Class(); }

}  // namespace Norvik::FilePackage
