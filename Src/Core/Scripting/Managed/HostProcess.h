#pragma once

#include <functional>

#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// What is done with each line that a host process writes. A handler may raise.
struct THostListener {
  /// From the socket. What it returns is sent back.
  std::function<std::optional<String>(StringView line)> OnMessage;
  std::function<void(StringView line)> OnOutput;
  std::function<void(StringView line)> OnErrorOutput;
};

/// Starts `program` with the address of a socket as its last argument, sends it `firstMessage` and listens until it
/// ends. Answers its exit code, or nothing when `interrupt` was set. Then, and when a handler raises, the program's
/// process group is ended.
std::optional<int> RunHostProcess(StringView program, std::vector<String> arguments, StringView firstMessage,
                                  const THostListener& listener, const Os::TEvent& interrupt);

}  // namespace Norvik::Core
