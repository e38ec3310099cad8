#pragma once

// ZIP archives in memory, so that reading and replacing their files stays with the file layer.

#include <optional>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Zip {

CZ_EXCEPTION(EZipError, Exception);
/// An entry that would unpack to more than the limits below. Its message follows the archive's name.
CZ_EXCEPTION(EZipTooLarge, EZipError);

/// What an entry may unpack to at most: so many bytes, and beyond `RatioCheckedAbove` so many times its packed size. A
/// project at the deepest nesting that the formats allow packs more tightly than that, but stays below that size.
inline constexpr uint64_t MaxUnpackedSize = uint64_t{256} * 1024 * 1024;
inline constexpr uint64_t MaxUnpackRatio = 200;
inline constexpr uint64_t RatioCheckedAbove = uint64_t{16} * 1024 * 1024;

/// An archive with one deflated entry. Unless `password` is empty, the entry has the traditional ZIP encryption.
TBytes PackEntry(StringView name, TBytesView content, StringView password);

/// The content of the entry `name` (in any letter case), or of the first entry when that one is missing or empty.
/// Nothing for an archive without entries. `password` is used only for an entry that is encrypted.
/// Raises `EZipError` for a damaged archive and for a wrong password, and `EZipTooLarge`, before it unpacks anything,
/// for an entry beyond the limits, or once an entry gives more than its stated size.
std::optional<TBytes> UnpackEntry(TBytesView archive, StringView name, StringView password);

}  // namespace Norvik::Zip
