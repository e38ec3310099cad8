#pragma once

// A path that receives files, or that an action writes over, as the user wrote it.

#include "Core/Actions/Action.h"

namespace Norvik::Core {

/// Expands `text` as `TCZAction::TryExpandPath` does and refuses it by the guard's rule for destinations
/// (Platform/Files/DeletionGuard.h), logging why as an error. An empty result that `ifBlank` allows names no
/// destination, so nothing is judged.
std::optional<Os::TWrittenPath> TryExpandDestination(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation,
                                                     TIfBlank ifBlank = TIfBlank::Fail);

}  // namespace Norvik::Core
