#pragma once

// Digests and checksums. A stream is read from its position to its end. `BytesToHex` makes a digest readable.

#include "Platform/Rtl/Stream.h"

namespace Norvik::Crypto {

enum class THashAlgorithm { MD5, SHA1, SHA256 };

TBytes Hash(THashAlgorithm algorithm, TBytesView bytes);
TBytes Hash(THashAlgorithm algorithm, TStream& stream);

/// `previous` is the checksum of the bytes that came before.
uint32_t Crc32(TBytesView bytes, uint32_t previous = 0);
uint32_t Crc32(TStream& stream);

}  // namespace Norvik::Crypto
