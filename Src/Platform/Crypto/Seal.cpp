/*
 * Enciphers data with AES-256-GCM and packs nonce, cipher text and tag into one run of bytes,
 * which Unseal takes apart by position. Five bytes of plain text become 12 + 5 + 16 = 33.
 */
#include "Platform/Crypto/Seal.h"

#include "Platform/Crypto/OpenSsl.h"

namespace Norvik::Crypto {
namespace {

constexpr int NonceSize = 12;
constexpr int TagSize = 16;

TCipher Gcm(TDirection direction, TBytesView key, TBytesView nonce) {
  if (key.size() != SealKeySize) throw ECryptoError(u"Cipher error: the key has the wrong length");
  return TCipher(OpenSsl().EVP_aes_256_gcm(), direction, key, nonce);
}

}  // namespace

TBytes RandomBytes(size_t count) {
  TBytes bytes(count, '\0');
  Check(OpenSsl().RAND_bytes_ex(nullptr, Writable(bytes), count, 0));
  return bytes;
}

TBytes Seal(TBytesView plain, TBytesView key) {
  TBytes sealed = RandomBytes(NonceSize);
  TCipher cipher = Gcm(TDirection::Encrypt, key, sealed);
  sealed += cipher.Update(plain);
  sealed += cipher.Finish();
  TBytes tag(TagSize, '\0');
  // The tag can be read only after Finish.
  Check(OpenSsl().EVP_CIPHER_CTX_ctrl(cipher.Context(), EVP_CTRL_AEAD_GET_TAG, TagSize, tag.data()));
  return sealed + tag;
}

TBytes Unseal(TBytesView sealed, TBytesView key) {
  // 28 bytes are the sealed form of an empty text; with fewer, the lengths below would wrap
  // around.
  if (sealed.size() < NonceSize + TagSize) throw ECryptoError(u"Cipher error: the data is cut short");
  TCipher cipher = Gcm(TDirection::Decrypt, key, sealed.substr(0, NonceSize));
  TBytes tag(sealed.substr(sealed.size() - TagSize));
  Check(OpenSsl().EVP_CIPHER_CTX_ctrl(cipher.Context(), EVP_CTRL_AEAD_SET_TAG, TagSize, tag.data()));
  const TBytes plain = cipher.Update(sealed.substr(NonceSize, sealed.size() - NonceSize - TagSize));
  // Finish compares the tag, so no plain text is returned before it has matched.
  return plain + cipher.Finish();
}

}  // namespace Norvik::Crypto
