#pragma once

// The answers to a peer's "describe".

#include "Platform/Automation/Dispatch.h"

namespace Norvik::Core {

/// "method", "property" or "indexed"; Null when the object has no such member.
Variant DescribeMember(IDispatch& object, StringView name);

/// The class name, the methods and the properties, as nested lists. Null for an object without a reflection table.
Variant DescribeObject(IDispatch& object);

}  // namespace Norvik::Core
