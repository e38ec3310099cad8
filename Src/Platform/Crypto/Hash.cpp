/*
 * Computes digests through libcrypto and CRC-32 checksums through zlib. A stream's blocks are fed
 * in turn to one digest or one running checksum, so the result does not depend on where the blocks
 * end.
 */
#include "Platform/Crypto/Hash.h"

#include <zlib.h>

#include "Platform/Crypto/OpenSsl.h"

namespace Norvik::Crypto {
namespace {

class TDigest {
 public:
  explicit TDigest(THashAlgorithm algorithm) {
    const TOpenSsl& openSsl = OpenSsl();
    // Indexed by THashAlgorithm, so the order must match the enumerators: SHA256 is 2 and picks
    // the third.
    const decltype(&EVP_md5) methods[] = {openSsl.EVP_md5, openSsl.EVP_sha1, openSsl.EVP_sha256};
    Check(FContext != nullptr);
    Check(OpenSsl().EVP_DigestInit_ex2(FContext.get(), methods[static_cast<int>(algorithm)](), nullptr));
  }

  void Add(TBytesView bytes) { Check(OpenSsl().EVP_DigestUpdate(FContext.get(), bytes.data(), bytes.size())); }

  TBytes Finish() {
    // The size follows the method in use, such as 20 bytes for SHA1.
    TBytes digest(OpenSsl().EVP_MD_get_size(OpenSsl().EVP_MD_CTX_get0_md(FContext.get())), '\0');
    Check(OpenSsl().EVP_DigestFinal_ex(FContext.get(), Writable(digest), nullptr));
    return digest;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> FContext{OpenSsl().EVP_MD_CTX_new(),
                                                                   OpenSsl().EVP_MD_CTX_free};
};

}  // namespace

TBytes Hash(THashAlgorithm algorithm, TBytesView bytes) {
  TDigest digest(algorithm);
  digest.Add(bytes);
  return digest.Finish();
}

TBytes Hash(THashAlgorithm algorithm, TStream& stream) {
  TDigest digest(algorithm);
  stream.ForEachBlock([&](TBytesView block) { digest.Add(block); });
  return digest.Finish();
}

uint32_t Crc32(TBytesView bytes, uint32_t previous) {
  // zlib answers a null pointer with its starting value 0, which would lose `previous` when an
  // empty view has no data.
  return bytes.empty() ? previous : static_cast<uint32_t>(crc32_z(previous, Raw(bytes), bytes.size()));
}

uint32_t Crc32(TStream& stream) {
  uint32_t checksum = 0;
  stream.ForEachBlock([&](TBytesView block) { checksum = Crc32(block, checksum); });
  return checksum;
}

}  // namespace Norvik::Crypto
