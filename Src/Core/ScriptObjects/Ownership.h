#pragma once

namespace Norvik::Core {

/// Whether a script's wrapper keeps its object alive. A call through one that does not fails once the object is gone.
enum class TOwnership { Borrowed, Owned };

}  // namespace Norvik::Core
