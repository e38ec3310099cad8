#pragma once

namespace Norvik::Core {

/// Lets packages define actions whose code is a class in an assembly.
void RegisterDotNetCustomAction();

}  // namespace Norvik::Core
