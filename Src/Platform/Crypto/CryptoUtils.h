#pragma once

// The enciphered texts and streams that projects, options and action packages hold. These formats are fixed, and a
// cipher text does not say which algorithm made it. Everything here is safe from any thread.

#include "Platform/Crypto/CryptoError.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Stream.h"

namespace Norvik::Crypto {

CZ_ENUM(TCryptoAlgorithm, Blowfish, AES256);

/// The algorithm that options are stored with; `Blowfish` at first.
TCryptoAlgorithm DefaultCryptoAlgorithm();
void SetDefaultCryptoAlgorithm(TCryptoAlgorithm algorithm);

/// A cipher text is Base64, and that of an empty text is empty. An unknown algorithm and a text that does not decipher
/// raise `ECryptoError`; Blowfish cannot tell a wrong key, and gives other text.
class TCryptoUtils {
 public:
  static String EncryptString(TCryptoAlgorithm algorithm, StringView value, TPassPhrase row = TPassPhrase::Default);
  static String DecryptString(TCryptoAlgorithm algorithm, StringView value, TPassPhrase row = TPassPhrase::Default);
  /// An empty key raises `EArgumentException`.
  static String EncryptStringWithKey(TCryptoAlgorithm algorithm, StringView value, StringView key);
  static String DecryptStringWithKey(TCryptoAlgorithm algorithm, StringView value, StringView key);

  /// Blowfish over what is left of `input`. A `TStringStream` of plain text must be `Unicode` or `Utf8`.
  static void EncryptStream(TStream& input, TStream& output, StringView key);
  static void DecryptStream(TStream& input, TStream& output, StringView key);
};

/// The stored form of a secret that must also load from plain text: "enc:" and its AES256 cipher text.
/// An empty secret stays empty.
String EncodeSecret(StringView secret, TPassPhrase row = TPassPhrase::ActionSecret);
/// A text without that prefix, or that does not decipher, is the secret itself.
String DecodeSecret(StringView stored, TPassPhrase row = TPassPhrase::ActionSecret);

}  // namespace Norvik::Crypto
