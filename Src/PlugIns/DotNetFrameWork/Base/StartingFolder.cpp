/*
 * Turns the folder that the user named into the one a tool starts in. When the expansion gives no
 * folder, the action goes on with an empty one after a warning, rather than failing.
 */
#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"

#include "Core/Actions/Destination.h"

namespace Norvik::DotNetFrameWork {

TStartFolder NamedStartingFolder(TCZAction& action, StringView folder) {
  if (std::optional<TStartFolder> judged = TryExpandStartFolder(action, u"Working Directory", folder, TIfBlank::Fail))
    return *judged;
  action.SendMessage(u"Warning: working directory is blank", TStatusTag::Warning);
  return {};
}

}  // namespace Norvik::DotNetFrameWork
