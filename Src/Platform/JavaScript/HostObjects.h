#pragma once

// The host as a script sees it.

#include "Platform/JavaScript/Heap.h"

namespace Norvik::JavaScript {

/// Gives a new heap the host's bare names, `ActiveXObject` and `Enumerator`.
void InstallHost(THeap& heap);

/// Pushes a Proxy whose properties are the object's members, in any letter case. Calling it calls the default member.
void PushHostObject(THeap& heap, Ref<IDispatch> object);

}  // namespace Norvik::JavaScript
