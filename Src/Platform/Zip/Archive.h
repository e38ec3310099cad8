#pragma once

// ZIP archives in memory, so that reading and replacing their files stays with the file layer.

#include <optional>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Zip {

CZ_EXCEPTION(EZipError, Exception);

/// An archive with one deflated entry. Unless `password` is empty, the entry has the traditional ZIP encryption.
TBytes PackEntry(StringView name, TBytesView content, StringView password);

/// The content of the entry `name` (in any letter case), or of the first entry when that one is missing or empty.
/// Nothing for an archive without entries. `password` is used only for an entry that is encrypted.
/// Raises `EZipError` for a damaged archive and for a wrong password.
std::optional<TBytes> UnpackEntry(TBytesView archive, StringView name, StringView password);

}  // namespace Norvik::Zip
