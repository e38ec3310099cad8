/*
 * Turns exceptions into lines on standard error and one exit status. `RunStep` gives a failure its
 * code and lead, and `Attempt` prints it and records the code, so that the caller's later steps
 * still run.
 */
#include "Hosts/Console/Failure.h"

#include "Platform/Os/Console.h"

namespace Norvik::Console {

void RunStep(TReturnCode code, StringView lead, const std::function<void()>& step) {
  try {
    step();
  } catch (const EStepFailure&) {
    // An inner step has already chosen its code and message, so nested calls keep the innermost.
    throw;
  } catch (const std::exception& error) {
    throw EStepFailure(code, lead + ExceptionMessage(error));
  }
}

void PrintError(StringView message) {
  Os::WriteToConsole(Os::TConsoleStream::Error,
                     ToUtf8(u"czcmd: " + AdjustLineBreaks(TrimRight(message), u"\n") + u"\n"));
}

void PrintWarning(StringView message) { PrintError(u"warning: " + message); }

void TExitStatus::Fail(TReturnCode code) {
  // After Terminated, a later RunFailed changes nothing.
  if (FCode == TReturnCode::Ok) FCode = code;
}

void TExitStatus::Attempt(const std::function<void()>& work) {
  try {
    RunStep(TReturnCode::UnhandledException, u"Unexpected error: ", work);
  } catch (const EStepFailure& failure) {
    PrintError(failure.Message());
    Fail(failure.Code);
  }
}

int TExitStatus::ForTheSystem() const {
  constexpr int TimedOut = 124;  // as timeout(1) has it; the core's own code does not fit into a status
  return FCode == TReturnCode::Terminated ? TimedOut : static_cast<int>(FCode);
}

}  // namespace Norvik::Console
