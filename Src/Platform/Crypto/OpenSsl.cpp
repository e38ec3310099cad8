/*
 * Loads libcrypto at run time and wraps its ciphers and error reports. OpenSsl() hands out the one
 * function table, Check turns a failed call into ECryptoError, and a TCipher takes its input
 * through Update and ends with Finish.
 */
#include "Platform/Crypto/OpenSsl.h"

#include <dlfcn.h>

#include <climits>

namespace Norvik::Crypto {

TOpenSsl::TOpenSsl() : Library(dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL)) {}

void* TOpenSsl::Address(const char* name) const {
  // A failed dlopen surfaces here, at the first function looked up; `Library` is declared before
  // the functions and so is set first.
  if (!Library) throw ECryptoError(u"Cipher error: " + FromUtf8(dlerror()));
  void* address = dlsym(Library, name);
  if (!address) throw ECryptoError(u"Cipher error: libcrypto has no function " + FromUtf8(name));
  return address;
}

const TOpenSsl& OpenSsl() {
  // When loading raises, the static stays unset and the next call tries again.
  static const TOpenSsl library;
  return library;
}

void Check(int result) {
  if (result > 0) return;
  const TOpenSsl& openSsl = OpenSsl();
  const char* reason = openSsl.ERR_reason_error_string(openSsl.ERR_peek_last_error());
  // Cleared so that a later failure is not given this one's reason.
  openSsl.ERR_clear_error();
  throw ECryptoError(u"Cipher error: " + FromUtf8(reason ? reason : "the data is damaged or the key is wrong"));
}

TCipher::TCipher(const EVP_CIPHER* cipher, TDirection direction, TBytesView key, TBytesView initialBlock)
    : FContext(OpenSsl().EVP_CIPHER_CTX_new(), OpenSsl().EVP_CIPHER_CTX_free) {
  const int encrypt = direction == TDirection::Encrypt;
  Check(FContext != nullptr);
  // The cipher is set first without a key, because the key length can be set only once the cipher
  // is known.
  Check(OpenSsl().EVP_CipherInit_ex2(Context(), cipher, nullptr, nullptr, encrypt, nullptr));
  // A cipher with keys of several lengths would silently cut the key to its usual one.
  Check(OpenSsl().EVP_CIPHER_CTX_set_key_length(Context(), static_cast<int>(key.size())));
  Check(OpenSsl().EVP_CipherInit_ex2(Context(), nullptr, Raw(key), Raw(initialBlock), encrypt, nullptr));
}

TBytes TCipher::Update(TBytesView input) {
  if (input.size() > INT_MAX - EVP_MAX_BLOCK_LENGTH) throw ECryptoError(u"Cipher error: the data is too long");
  TBytes output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int length = 0;
  Check(OpenSsl().EVP_CipherUpdate(Context(), Writable(output), &length, Raw(input), static_cast<int>(input.size())));
  // The length can differ from the input's: enciphering 20 bytes with padded AES gives 16 here and
  // 16 from Finish.
  output.resize(length);
  return output;
}

TBytes TCipher::Finish() {
  TBytes output(EVP_MAX_BLOCK_LENGTH, '\0');
  int length = 0;
  Check(OpenSsl().EVP_CipherFinal_ex(Context(), Writable(output), &length));
  output.resize(length);
  return output;
}

}  // namespace Norvik::Crypto
