#pragma once

// Versions 1 to 7 kept a project in the object XML format, with the targets "Main" and "OnFailure".

#include "Core/Project/Formats/ProjectFile.h"

namespace Norvik::Core {

/// Repairs the document as its version needs, reads it and upgrades the project. Every failure raises.
Ref<ICZProject> ReadOlderProject(TBytesView bytes, TProjectFileVersion version);

/// Gives a project the target "Default". When "OnFailure" has actions, that is a new target which runs "Main", and
/// after a failure runs "OnFailure" and stops the build; otherwise it is "Main" itself.
void UpgradeTo8(ICZProject& project);

}  // namespace Norvik::Core
