#pragma once

#include "Libraries/Http/NameValueList.h"

namespace Norvik::Http {

/// As forms do: UTF-8, "+" for a blank, and "%XX" for all but letters, digits and "-._~".
String UrlEncode(StringView text);
/// The reverse. A "%" without two hexadecimal digits stays, and bytes that are not UTF-8 encode back to themselves.
String UrlDecode(StringView text);
/// "a=1&b=2".
String UrlEncode(const TNameValueList& parameters);
/// Leaves a path as it was written, but for what cannot stand in a request line.
String EscapePath(StringView path);

}  // namespace Norvik::Http
