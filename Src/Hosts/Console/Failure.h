#pragma once

#include <functional>

#include "Core/Utils/ReturnCodes.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Console {

using Core::TReturnCode;

/// A step of the program failed. The message is for standard error, and the code decides the exit status.
class EStepFailure : public Exception {
 public:
  EStepFailure(TReturnCode code, StringView message) : Exception(message), Code(code) {}

  const TReturnCode Code;
};

/// Turns whatever else `step` raises into an `EStepFailure` with `code`, whose message begins with `lead`.
void RunStep(TReturnCode code, StringView lead, const std::function<void()>& step);

/// Both write a line to standard error, from any thread.
void PrintError(StringView message);
void PrintWarning(StringView message);

/// The result of the program, which the first failure decides.
class TExitStatus {
 public:
  void Fail(TReturnCode code);
  /// Prints and records what `work` raises, and carries on.
  void Attempt(const std::function<void()>& work);

  TReturnCode Code() const { return FCode; }
  int ForTheSystem() const;

 private:
  TReturnCode FCode{TReturnCode::Ok};
};

}  // namespace Norvik::Console
