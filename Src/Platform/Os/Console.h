#pragma once

// What a console program has of its surroundings: its arguments, its two output streams, and the signals that ask it
// to stop.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// Without the program's own name.
std::vector<String> GetProcessArguments();

enum class TConsoleStream { Output = 1, Error = 2 };

bool IsTerminal(TConsoleStream stream);
/// The columns of the terminal on standard output, if there is one that knows them.
std::optional<int> FindConsoleWidth();
/// Writes all of the bytes. False when the stream takes no more, as when its reader has gone.
bool WriteToConsole(TConsoleStream stream, TBytesView bytes);

/// Prepares a console program, before it starts a thread. A broken pipe no longer ends it, nor a write past the
/// file-size limit, which fails instead. Every other signal whose default would end it, but for a fault of its own,
/// sets `WasStopSignalled` and calls `wake`, which must be safe in a signal handler: SIGINT and SIGTERM always, the
/// others unless the program was started to ignore them, as `nohup` ignores SIGHUP. The orphans of its descendants
/// become its children (`AdoptOrphans`), so that `EndDescendants` finds every process that it leaves behind.
void InstallConsoleHandlers(void (*wake)());
bool WasStopSignalled();

}  // namespace Norvik::Os
