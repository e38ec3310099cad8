#pragma once

#include "Platform/Crypto/OpenSsl.h"

namespace Norvik::Crypto {

/// One run of Blowfish, in one of the two chaining modes of our files. The key is the SHA-1 digest of the pass phrase,
/// the register starts as an enciphered block of zeros, and the output is as long as the input.
class TBlowfish {
 public:
  TBlowfish(TDirection direction, StringView passPhrase);

  /// Cipher feedback, a byte at a time.
  TBytes FeedBack(TBytesView input);
  /// Cipher-block chaining. Only the last input may end within a block.
  TBytes Chain(TBytesView input);

 private:
  const TDirection FDirection;
  TCipher FEncrypt;
  TCipher FDecrypt;
  TBytes FRegister;
};

}  // namespace Norvik::Crypto
