#pragma once

// What this folder's sources share in calling OpenSSL. No other folder includes it.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>

#include "Platform/Crypto/CryptoError.h"

namespace Norvik::Crypto {

/// The functions of libcrypto that this folder calls. The library is loaded when one is first needed: most builds
/// encrypt and hash nothing, and loading it costs a short build as much as all its other libraries together.
struct TOpenSsl {
  TOpenSsl();

  void* const Library;
#define CZ_OPENSSL_FUNCTION(name) decltype(::name)* const name = reinterpret_cast<decltype(::name)*>(Address(#name))
  CZ_OPENSSL_FUNCTION(ERR_clear_error);
  CZ_OPENSSL_FUNCTION(ERR_peek_last_error);
  CZ_OPENSSL_FUNCTION(ERR_reason_error_string);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_CTX_ctrl);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_CTX_free);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_CTX_new);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_CTX_set_key_length);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_CTX_set_padding);
  CZ_OPENSSL_FUNCTION(EVP_CIPHER_fetch);
  CZ_OPENSSL_FUNCTION(EVP_CipherFinal_ex);
  CZ_OPENSSL_FUNCTION(EVP_CipherInit_ex2);
  CZ_OPENSSL_FUNCTION(EVP_CipherUpdate);
  CZ_OPENSSL_FUNCTION(EVP_DigestFinal_ex);
  CZ_OPENSSL_FUNCTION(EVP_DigestInit_ex2);
  CZ_OPENSSL_FUNCTION(EVP_DigestUpdate);
  CZ_OPENSSL_FUNCTION(EVP_MD_CTX_free);
  CZ_OPENSSL_FUNCTION(EVP_MD_CTX_get0_md);
  CZ_OPENSSL_FUNCTION(EVP_MD_CTX_new);
  CZ_OPENSSL_FUNCTION(EVP_MD_get_size);
  CZ_OPENSSL_FUNCTION(EVP_aes_256_ecb);
  CZ_OPENSSL_FUNCTION(EVP_aes_256_gcm);
  CZ_OPENSSL_FUNCTION(EVP_md5);
  CZ_OPENSSL_FUNCTION(EVP_sha1);
  CZ_OPENSSL_FUNCTION(EVP_sha256);
  CZ_OPENSSL_FUNCTION(OSSL_LIB_CTX_new);
  CZ_OPENSSL_FUNCTION(OSSL_PROVIDER_load);
  CZ_OPENSSL_FUNCTION(RAND_bytes_ex);
#undef CZ_OPENSSL_FUNCTION

 private:
  /// Raises when libcrypto has no such function.
  void* Address(const char* name) const;
};

/// Loads libcrypto on the first call. Raises `ECryptoError` when it cannot be loaded.
const TOpenSsl& OpenSsl();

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
