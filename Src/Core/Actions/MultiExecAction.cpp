#include "Core/Actions/MultiExecAction.h"

#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

void TCZMultiExecAction::Describe(TClassBuilder<TCZMultiExecAction>& self) {
  using T = TCZMultiExecAction;
  self.Section(u"Timeout");
  CZ_PROPERTY(self, EnableTimeout).Caption(u"Enable Timeout").Help(u"Enables a timeout on the executable.");
  CZ_PROPERTY(self, TimeoutLength)
      .Caption(u"Timeout Length")
      .Help(
          u"Timeout length in minutes. The process will be terminated if it has run for this many minutes without "
          u"exiting.");
  CZ_PROPERTY(self, TerminateOnTimeout)
      .Help(
          u"If true, the executable will be terminated and the action will fail if it times out. If false, Corzelle "
          u"will leave the action to complete on its own.");
  self.Section(u"Process");
  CZ_PROPERTY(self, ProcessPriority)
      .Caption(u"Priority")
      .Help(u"This specifies the priority at which the child process will run.");
  self.Property(u"ProcessorAffinity", &T::GetProcessorAffinity, &T::SetProcessorAffinity)
      .Caption(u"Processor Affinity")
      .Help(u"This is a bit mask of the processors on which the process will be allowed to run.");
  CZ_PROPERTY(self, ImpersonateUser).Help(u"Enable this option to have the action run as a different user.");
  CZ_PROPERTY(self, ImpersonateToken).Encrypted(Crypto::TPassPhrase::RunAsPassword);
  CZ_PROPERTIES(self, ImpersonateUserName, ImpersonateUseNetCredOnly, ExpandImpersonationToken);
  CZ_PROPERTY(self, UseErrorDialogMonitor)
      .Caption(u"Monitor For Error Dialogs")
      .Help(
          u"Enable this option to automatically watch for an error dialog which has stalled the target process. The "
          u"dialog will be closed, and if this is not possible the process will be terminated. This option will not "
          u"work with all applications.");
}

void TCZMultiExecAction::SetProcessorAffinity(uint32_t mask) {
  FProcessorAffinity = FIsLoading ? mask : mask & Os::TSystemUtils::GetSystemProcessorAffinity();
}

void TCZMultiExecAction::Loaded() {
  Inherited::Loaded();
  FIsLoading = false;
}

bool TCZMultiExecAction::Execute() {
  FStartTime = Os::TickCount();
  FTimedOut = false;
  return true;
}

String TCZMultiExecAction::ExpandCredential(StringView what, StringView text) const {
  try {
    return ExpandExpression(text);
  } catch (const std::exception& error) {
    throw Exception(Format(u"Could not expand variables in the impersonation %s: %s", what, ExceptionMessage(error)));
  }
}

Ref<IProcess> TCZMultiExecAction::NewActionProcess() {
  const Ref<IProcess> process = TProcess::NewProcess();
  process->ImpersonateUser = ImpersonateUser;
  process->ImpersonateUserNetCredsOnly = ImpersonateUseNetCredOnly;
  if (ImpersonateUser) {
    process->SetImpersonateUserName(ExpandCredential(u"username", ImpersonateUserName));
    process->ImpersonateUserPassword =
        ExpandImpersonationToken ? ExpandCredential(u"password", ImpersonateToken) : ImpersonateToken;
  }
  process->UseDialogMonitor = UseErrorDialogMonitor;
  process->ProcessorAffinity = FProcessorAffinity;
  process->ThreadPriority = ProcessPriority;
  if (EnableTimeout && TimeoutLength != 0) {
    const Os::TMilliSeconds left = FStartTime + std::chrono::minutes(TimeoutLength) - Os::TickCount();
    process->Timeout = static_cast<uint32_t>(std::clamp<int64_t>(left.count(), 1, UINT32_MAX));
    process->TerminateOnTimeout = TerminateOnTimeout;
  }
  return process;
}

bool TCZMultiExecAction::CheckProcessCleanExit(const IProcess& process) {
  String message;
  const bool isClean = CheckProcessCleanExit(process, message);
  if (!message.empty()) SendMessage(message, Error);
  return isClean;
}

bool TCZMultiExecAction::CheckProcessCleanExit(const IProcess& process, String& message) {
  using TState = ICZDialogMonitor::TState;
  message.clear();
  if (process.GetLastReturn() == IProcess::TerminatedCode) {
    message = u"Process was terminated.";
    return false;
  }
  if (EnableTimeout && process.GetTimedOut()) {
    FTimedOut = true;
    message = Format(u"Execution timed out after %u minutes.", TimeoutLength);
    return false;
  }

  const Ref<ICZDialogMonitor>& monitor = process.GetErrorDialogMonitor();
  const TState state = UseErrorDialogMonitor && monitor ? monitor->GetDialogState() : TState::NoDialog;
  if (state == TState::NoDialog) return true;
  message = state == TState::Closed ? u"Process displayed a modal dialog, which was then closed."
                                    : u"Process displayed a modal dialog, and was terminated.";
  if (const String text = monitor->GetDialogText(); !text.empty())
    message += u"\r\nThe following text was read from the dialog (may be incomplete):\r\n" + text;
  return state == TState::Closed;
}

}  // namespace Norvik::Core
