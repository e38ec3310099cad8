#include "Platform/Crypto/Blowfish.h"

#include "Platform/Crypto/Hash.h"

namespace Norvik::Crypto {
namespace {

constexpr size_t BlockSize = 8;

/// Blowfish is a legacy cipher. A private context keeps the other legacy ones away from the rest of the process.
const EVP_CIPHER* BlowfishEcb() {
  static OSSL_LIB_CTX* const context = OpenSsl().OSSL_LIB_CTX_new();
  static const EVP_CIPHER* const cipher = [] {
    Check(context && OpenSsl().OSSL_PROVIDER_load(context, "legacy"));
    const EVP_CIPHER* fetched = OpenSsl().EVP_CIPHER_fetch(context, "BF-ECB", nullptr);
    Check(fetched != nullptr);
    return fetched;
  }();
  return cipher;
}

TCipher BlockCipher(TDirection direction, StringView passPhrase) {
  const TBytes bytes = TEncoding::Windows1252.TryGetBytes(passPhrase).value_or(ToUtf8(passPhrase));
  TCipher cipher(BlowfishEcb(), direction, Hash(THashAlgorithm::SHA1, bytes));
  Check(OpenSsl().EVP_CIPHER_CTX_set_padding(cipher.Context(), 0));
  return cipher;
}

/// As long as `bytes`, which `mask` must cover.
TBytes Xor(TBytesView bytes, TBytesView mask) {
  TBytes result(bytes);
  for (size_t i = 0; i < result.size(); ++i) result[i] ^= mask[i];
  return result;
}

}  // namespace

TBlowfish::TBlowfish(TDirection direction, StringView passPhrase)
    : FDirection(direction),
      FEncrypt(BlockCipher(TDirection::Encrypt, passPhrase)),
      FDecrypt(BlockCipher(TDirection::Decrypt, passPhrase)),
      FRegister(FEncrypt.Update(TBytes(BlockSize, '\0'))) {}

TBytes TBlowfish::FeedBack(TBytesView input) {
  TBytes output;
  for (const char byte : input) {
    output += static_cast<char>(byte ^ FEncrypt.Update(FRegister).front());
    FRegister.erase(0, 1);
    FRegister += FDirection == TDirection::Encrypt ? output.back() : byte;
  }
  return output;
}

TBytes TBlowfish::Chain(TBytesView input) {
  TBytes output;
  output.reserve(input.size());
  for (; input.size() >= BlockSize; input.remove_prefix(BlockSize)) {
    const TBytesView block = input.substr(0, BlockSize);
    if (FDirection == TDirection::Encrypt) {
      FRegister = FEncrypt.Update(Xor(block, FRegister));
      output += FRegister;
    } else {
      output += Xor(FDecrypt.Update(block), FRegister);
      FRegister = block;
    }
  }
  if (!input.empty()) output += Xor(input, FEncrypt.Update(FRegister));
  return output;
}

}  // namespace Norvik::Crypto
