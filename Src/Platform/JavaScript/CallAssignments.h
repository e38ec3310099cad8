#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::JavaScript {

/// The global whose value, as a last argument, asks a host member for a reference in place of its result.
inline constexpr StringView ReferenceMarker = u"__ref";

/// Duktape cannot assign to a call, so `list.Values("a") = x` becomes `list.Values("a",__ref).value = x`. Strings,
/// comments and regular expressions are left alone, and no line moves.
String RewriteCallAssignments(StringView source);

}  // namespace Norvik::JavaScript
