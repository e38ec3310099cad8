#pragma once

#include <array>
#include <cstdint>

#include "Platform/Rtl/Exception.h"

namespace Norvik::FilePackage {

/// The message digest of RFC 1321.
class THashAlgMD5Engine {
 public:
  void MD5Update(TBytesView bytes);
  /// The 16 bytes of the digest. The engine is then used up.
  TBytes MD5Final();

 private:
  static constexpr size_t BlockSize = 64;

  void MD5Transform(TBytesView block);

  std::array<uint32_t, 4> FState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  uint64_t FLength = 0;
  /// Less than a block.
  TBytes FPending;
};

CZ_EXCEPTION(EHashError, Exception);

/// 32 upper-case hexadecimal digits. Raises `EHashError` when the file cannot be read.
String HashFile(StringView fileName);

}  // namespace Norvik::FilePackage
