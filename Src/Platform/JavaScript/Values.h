#pragma once

// How values cross between a script and its host.

#include "Platform/JavaScript/Heap.h"

namespace Norvik::JavaScript {

void PushValue(THeap& heap, const Variant& value);
/// An object of the script becomes an `IDispatch`, which works on the run's thread and until the run is over.
Variant ValueAt(THeap& heap, duk_idx_t index);

/// Pushes the arguments, calls the function below the `this` value on top of the stack, and answers its result.
Variant CallMethod(THeap& heap, TScriptMethodArgs arguments);

}  // namespace Norvik::JavaScript
