#pragma once

#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Os {

/// What `RunProcess` answers after an abort.
inline constexpr int ProcessTerminatedCode = 999;

struct TRunProcessOptions {
  bool Wait{true};
  /// The current folder when empty.
  String WorkingDir;
  /// With `Wait`, takes the lines of the program's output and error streams, which otherwise are ours.
  TStringList* Output{nullptr};
  const TEvent* AbortEvent{nullptr};
};

/// Runs a helper program, whose `params` are split as a command line is. Answers its exit code, 0 when it is not waited
/// for, or `errno` when it cannot be started.
int RunProcess(StringView fileName, StringView params, const TRunProcessOptions& options = {});

}  // namespace Norvik::Os
