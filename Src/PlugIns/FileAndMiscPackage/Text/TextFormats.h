/*
 * Turns an encoding choice and a byte order mark flag into the format used for writing text.
 */
#pragma once

#include "Platform/Files/FileReader.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

// The table follows the numeric order of TEncodingType; a value beyond it becomes Ansi.
inline TTextFormat FormatOf(Os::TEncodingType type, bool writesMark) {
  constexpr TEncoding Encodings[] = {TEncoding::Ansi, TEncoding::Utf8, TEncoding::Unicode, TEncoding::BigEndianUnicode};
  const auto index = static_cast<size_t>(type);
  return {index < std::size(Encodings) ? Encodings[index] : TEncoding::Ansi,
          writesMark ? TByteOrderMark::Present : TByteOrderMark::Absent};
}

}  // namespace Norvik::FilePackage
