#pragma once

namespace Norvik::Core {

/// Registers the scripting services with the container, and the string lists and trigger files with those services.
void RegisterScriptObjectTypes();

/// Drops the pooled engines and everything that was registered for scripts.
void ShutDownScriptObjects();

}  // namespace Norvik::Core
