#pragma once

// Small conversions between text, line ends and character buffers.

#include <span>

#include "Platform/Rtl/String.h"

namespace Norvik::SubversionPackage {

/// A CR before each LF that has none, so that text with either kind of line end gets CR LF throughout.
String UnixToDOS(StringView text);
/// The first `count` characters of `buffer`; nothing for no buffer.
String BufferToStr(const char16_t* buffer, size_t count);
/// The text's characters, which live as long as the text and its length are unchanged.
std::span<const char16_t> StrToBuffer(const String& text);
/// Cuts the text at its first NUL, after a buffer was written through it.
void ResyncString(String& text);

}  // namespace Norvik::SubversionPackage
