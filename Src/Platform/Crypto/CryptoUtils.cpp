/*
 * Turns texts and streams into cipher text and back under a named or given pass phrase. A string
 * call picks a key, encodes the text to bytes, runs them through Transform and wraps the result in
 * Base64; deciphering goes the same way backwards. Streams use Blowfish's chaining mode and
 * strings its feedback mode, so the stream calls cannot read a string's cipher text. The shared
 * default algorithm is only kept here: each string call is told its algorithm.
 */
#include "Platform/Crypto/CryptoUtils.h"

#include <atomic>

#include "Platform/Crypto/Blowfish.h"
#include "Platform/Crypto/Hash.h"
#include "Platform/Rtl/BinaryText.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Crypto {
namespace {

constexpr StringView SecretPrefix = u"enc:";

std::atomic<TCryptoAlgorithm> DefaultAlgorithm = TCryptoAlgorithm::Blowfish;

// `Default` has no row, and GetPassPhrase would raise for it, so the algorithm picks one here.
String KeyOf(TPassPhrase row, TCryptoAlgorithm algorithm) {
  if (row != TPassPhrase::Default) return GetPassPhrase(row);
  return GetPassPhrase(algorithm == TCryptoAlgorithm::Blowfish ? TPassPhrase::Blowfish : TPassPhrase::AES256);
}

// Part of the stored format: "ab" becomes 2 bytes for Blowfish and 4 for AES256, so another
// encoding would garble texts already stored.
TEncoding PlainEncoding(TCryptoAlgorithm algorithm) {
  return algorithm == TCryptoAlgorithm::Blowfish ? TEncoding::Utf8 : TEncoding::Unicode;
}

TBytes Transform(TCryptoAlgorithm algorithm, TDirection direction, TBytesView input, StringView key) {
  switch (algorithm) {
    case TCryptoAlgorithm::Blowfish: return TBlowfish(direction, key).FeedBack(input);
    case TCryptoAlgorithm::AES256: {
      // SHA-256 turns a pass phrase of any length into the 32 bytes that this cipher's key must
      // have.
      TCipher cipher(OpenSsl().EVP_aes_256_ecb(), direction, Hash(THashAlgorithm::SHA256, ToUtf8(key)));
      const TBytes output = cipher.Update(input);
      // Finish adds the padded last block: the 4 bytes of "ab" come out as 16.
      return output + cipher.Finish();
    }
  }
  throw ECryptoError(Format(u"Unknown encryption algorithm %d", static_cast<int>(algorithm)));
}

// Only a TStringStream has an encoding to check; any other stream passes, and its bytes are taken
// as they are.
void RequireUnicode(const TStream& plain, StringView complaint) {
  const auto* text = dynamic_cast<const TStringStream*>(&plain);
  if (!text || text->Encoding() == TEncoding::Unicode || text->Encoding() == TEncoding::Utf8) return;
  throw ECryptoError(complaint + u" Pass \"TEncoding.Unicode\" to the TStringStream constructor");
}

void TransformStream(TDirection direction, TStream& input, TStream& output, StringView key) {
  TBlowfish cipher(direction, key);
  // One cipher serves all blocks, since its register carries the chain from each block to the
  // next.
  input.ForEachBlock([&](TBytesView block) { output.Write(cipher.Chain(block)); });
}

}  // namespace

TCryptoAlgorithm DefaultCryptoAlgorithm() { return DefaultAlgorithm; }

void SetDefaultCryptoAlgorithm(TCryptoAlgorithm algorithm) { DefaultAlgorithm = algorithm; }

String TCryptoUtils::EncryptString(TCryptoAlgorithm algorithm, StringView value, TPassPhrase row) {
  return EncryptStringWithKey(algorithm, value, KeyOf(row, algorithm));
}

String TCryptoUtils::DecryptString(TCryptoAlgorithm algorithm, StringView value, TPassPhrase row) {
  return DecryptStringWithKey(algorithm, value, KeyOf(row, algorithm));
}

String TCryptoUtils::EncryptStringWithKey(TCryptoAlgorithm algorithm, StringView value, StringView key) {
  if (value.empty()) return {};
  if (key.empty()) throw EArgumentException(u"Empty password provided to EncryptStringWithKey ");
  return EncodeBase64(Transform(algorithm, TDirection::Encrypt, PlainEncoding(algorithm).GetBytes(value), key));
}

String TCryptoUtils::DecryptStringWithKey(TCryptoAlgorithm algorithm, StringView value, StringView key) {
  if (value.empty()) return {};
  if (key.empty()) throw EArgumentException(u"Empty password provided to DecryptStringWithKey ");
  const std::optional<TBytes> bytes = TryDecodeBase64(value);
  if (!bytes) throw ECryptoError(u"Cipher error: the text is not Base64");
  const TBytes plain = Transform(algorithm, TDirection::Decrypt, *bytes, key);
  // One wrong key in 256 happens to leave a valid padding, and nearly always an odd number of bytes with it.
  Check(algorithm == TCryptoAlgorithm::Blowfish || plain.size() % sizeof(char16_t) == 0);
  return PlainEncoding(algorithm).GetString(plain);
}

void TCryptoUtils::EncryptStream(TStream& input, TStream& output, StringView key) {
  RequireUnicode(input, u"Encryption exception, input stream must use unicode encoding.");
  TransformStream(TDirection::Encrypt, input, output, key);
}

void TCryptoUtils::DecryptStream(TStream& input, TStream& output, StringView key) {
  RequireUnicode(output, u"Decryption exception, output stream must use unicode encoding.");
  TransformStream(TDirection::Decrypt, input, output, key);
}

String EncodeSecret(StringView secret, TPassPhrase row) {
  // Without the empty case this would store a bare prefix, which DecodeSecret hands back as text.
  return secret.empty() ? String() : SecretPrefix + TCryptoUtils::EncryptString(TCryptoAlgorithm::AES256, secret, row);
}

String DecodeSecret(StringView stored, TPassPhrase row) {
  if (!stored.starts_with(SecretPrefix) || stored == SecretPrefix) return String(stored);
  try {
    return TCryptoUtils::DecryptString(TCryptoAlgorithm::AES256, stored.substr(SecretPrefix.size()), row);
  } catch (const ECryptoError&) {
    // A plain secret may itself begin with the prefix; it comes back whole, prefix included.
    return String(stored);
  }
}

}  // namespace Norvik::Crypto
