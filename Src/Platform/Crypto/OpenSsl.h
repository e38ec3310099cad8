#pragma once

// What this folder's sources share in calling OpenSSL. No other folder includes it.

#include <openssl/evp.h>

#include <memory>

#include "Platform/Crypto/CryptoError.h"

namespace Norvik::Crypto {

/// Raises `ECryptoError` with the library's reason unless `result` says success.
void Check(int result);

inline const unsigned char* Raw(TBytesView bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
inline unsigned char* Writable(TBytes& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

enum class TDirection { Decrypt, Encrypt };

/// One run of a cipher. The key schedule is wiped with it.
class TCipher {
 public:
  TCipher(const EVP_CIPHER* cipher, TDirection direction, TBytesView key, TBytesView initialBlock = {});

  EVP_CIPHER_CTX* Context() const { return FContext.get(); }
  TBytes Update(TBytesView input);
  /// Raises when the padding or the tag is wrong.
  TBytes Finish();

 private:
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> FContext;
};

}  // namespace Norvik::Crypto
