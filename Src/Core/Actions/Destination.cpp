#include "Core/Actions/Destination.h"

#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

std::optional<Os::TWrittenPath> TryExpandDestination(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, TIfBlank ifBlank) {
  std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank);
  if (!path || Trim(path->Expanded).empty()) return path;
  try {
    Os::GuardDestination(*path, operation);
  } catch (const Os::EGuardedPath& error) {
    action.SendMessage(error.Message(), TStatusTag::Error);
    return std::nullopt;
  }
  return path;
}

}  // namespace Norvik::Core
