#pragma once

// Bytes written as printable text.

#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// Two upper-case digits for each byte.
String BytesToHex(TBytesView bytes);
/// Reads digits of either case. Nothing unless the whole text is pairs of them.
std::optional<TBytes> TryHexToBytes(StringView text);

/// The standard alphabet, padded with "=", on one line.
String EncodeBase64(TBytesView bytes);
/// Skips blanks and line breaks, and does not insist on the padding. Nothing for any other flaw.
std::optional<TBytes> TryDecodeBase64(StringView text);

}  // namespace Norvik
