#pragma once

// All that we call of Mono. Its library is loaded by `Start`, and not before: it installs signal handlers, and can
// never be stopped. Any thread may make these calls.

#include <cstdint>

#include "Platform/Rtl/String.h"

namespace Norvik::Core::Mono {

struct TDomain;
/// Answers a line that the bridge assembly sends. It must not raise.
using TReceiver = String (*)(int64_t session, StringView line);

/// Whether the library is there. It is not loaded to find out.
bool IsInstalled();
/// The root domain. Only the first call that succeeds looks at the arguments.
TDomain* Start(StringView version, TReceiver receiver);

TDomain* CreateDomain(StringView name);
void UnloadDomain(TDomain* domain);
/// Hands a line to the bridge assembly in that domain, and returns its answer.
String Send(TDomain* domain, int64_t session, StringView line);

}  // namespace Norvik::Core::Mono
