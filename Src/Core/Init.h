#pragma once

namespace Norvik::Core {

/// What a host calls first, on the thread that is to be the main thread. It registers the stored classes, the services
/// and the built-in actions. Once it has succeeded, it does nothing, even after `ShutDownCore`.
void InitCore();

/// What a host calls last, when its builds have ended. Without `InitCore` it does nothing.
void ShutDownCore();

}  // namespace Norvik::Core
