#pragma once

// Duktape, and a few things that its public interface does not offer. Only this folder includes it.

#include "duktape.h"

namespace Norvik::JavaScript {

/// For a get trap: whether the script fetches the name in order to call it.
bool IsFetchForCall(duk_context* context);

/// By its class, which unlike its prototype a script cannot change.
bool IsDate(duk_context* context, duk_idx_t index);

/// Pops a Proxy and makes it a scope outside the global one, so it is asked only for names that the script lacks.
void SetOuterScope(duk_context* context);

}  // namespace Norvik::JavaScript
