#pragma once

namespace Norvik::Core {

/// Registers the built-in actions with the action service, which must exist. A second call does nothing.
void RegisterCoreActions();

}  // namespace Norvik::Core
