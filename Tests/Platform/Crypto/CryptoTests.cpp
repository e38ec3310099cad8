/*
 * Pins the encrypted text and stream formats to fixed results, and checks how wrong keys, damaged
 * data and plain text are handled. Most tests go both ways with one key, while the hash test
 * compares with `md5sum` and a known CRC. Reading or writing moves a stream's position, so a
 * stream is rewound before it is read again.
 */
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Crypto/Hash.h"
#include "Platform/Crypto/Seal.h"
#include "Platform/Rtl/BinaryText.h"
#include "Support/Test.h"

namespace Norvik::Crypto {
namespace {

using namespace Testing;
using enum TCryptoAlgorithm;

TEST(CryptoUtils, KeepsTheStoredTextFormats) {
  for (const auto& [algorithm, stored] :
       {std::pair{Blowfish, u"s/qvpxZC+HlQarHEyQ=="}, {AES256, u"gYx4kY8YHrYBu6FGcUnUL+htSs4RcHZBMwiASG/ueMI="}}) {
    // A fixed result can be expected only because equal keys and texts encrypt alike, unlike with
    // `Seal` below.
    EXPECT_EQ(TCryptoUtils::EncryptStringWithKey(algorithm, u"Hello, wörld", u"secret"), stored);
    EXPECT_EQ(TCryptoUtils::DecryptStringWithKey(algorithm, stored, u"secret"), u"Hello, wörld");
    EXPECT_EQ(TCryptoUtils::EncryptStringWithKey(algorithm, u"", u""), u"");
    EXPECT_THROW(TCryptoUtils::EncryptStringWithKey(algorithm, u"x", u""), EArgumentException);
    EXPECT_THROW(TCryptoUtils::DecryptString(algorithm, u"not*Base64"), ECryptoError);
  }
  EXPECT_THROW(TCryptoUtils::DecryptStringWithKey(AES256, u"gYx4kY8YHrYBu6FGcUnUL+htSs4RcHZBMwiASG/ueMI=", u"wrong"),
               ECryptoError);
  EXPECT_THROW(TCryptoUtils::EncryptString(TCryptoAlgorithm{2}, u"x"), ECryptoError);
  // A key conversion that replaced both letters by one substitute character would make these
  // results equal.
  EXPECT_NE(TCryptoUtils::EncryptStringWithKey(Blowfish, u"text", u"Ж"),
            TCryptoUtils::EncryptStringWithKey(Blowfish, u"text", u"Я"));
}

TEST(CryptoUtils, KeepsTheStreamFormat) {
  TMemoryStream sample("0123456789ABCDEFxyz"), enciphered;
  TCryptoUtils::EncryptStream(sample, enciphered, u"secret");
  EXPECT_EQ(LowerCase(BytesToHex(enciphered.Bytes())), u"d3392f0795765d024f79cf92b278dad85afda7");

  // 70,001 is one more than a multiple of 16, so the data does not end on a block boundary.
  TMemoryStream large(RandomBytes(70'001)), hidden, restored;
  TCryptoUtils::EncryptStream(large, hidden, u"k");
  hidden.SetPosition(0);
  TCryptoUtils::DecryptStream(hidden, restored, u"k");
  EXPECT_TRUE(restored.Bytes() == large.Bytes());

  TStringStream ansi(u"x");
  EXPECT_RAISES(ECryptoError, TCryptoUtils::EncryptStream(ansi, hidden, u"k"), BeginsWith(u"Encryption exception"));
}

TEST(CryptoUtils, SecretsAlsoLoadFromPlainText) {
  const String stored = EncodeSecret(u"hunter2");
  EXPECT_THAT(stored, BeginsWith(u"enc:"));
  EXPECT_EQ(DecodeSecret(stored), u"hunter2");
  EXPECT_EQ(EncodeSecret(u""), u"");
  // What does not decrypt comes back unchanged, even behind the prefix.
  for (const StringView plain : {u"hunter2", u"enc:", u"enc:abcd", u"enc:*"}) EXPECT_EQ(DecodeSecret(plain), plain);

  SetPassPhrase(FindPassPhrase(u"actionsecret").value(), u"our own");
  EXPECT_EQ(DecodeSecret(stored), stored);
  // The phrase outlives the call, so it is set back for whatever decodes secrets next.
  SetPassPhrase(TPassPhrase::ActionSecret, u"");
  EXPECT_EQ(DecodeSecret(stored), u"hunter2");
}

TEST(Seal, NoticesEveryChange) {
  const TBytes key = RandomBytes(SealKeySize);
  const TBytes sealed = Seal("secret", key);
  EXPECT_EQ(Unseal(sealed, key), "secret");
  EXPECT_EQ(Unseal(Seal({}, key), key), "");
  EXPECT_NE(Seal("secret", key), sealed);
  // Flips one bit in each byte in turn, and cuts the data to each shorter length, down to nothing.
  for (size_t i = 0; i < sealed.size(); ++i) {
    TBytes changed = sealed;
    changed[i] ^= 1;
    EXPECT_THROW(Unseal(changed, key), ECryptoError);
    EXPECT_THROW(Unseal(sealed.substr(0, i), key), ECryptoError);
  }
}

TEST(Hash, StreamsOfSeveralBlocks) {
  TMemoryStream stream(RandomBytes(150'000));
  WriteTestFile(u"data", stream.Bytes());
  EXPECT_EQ(ToUtf8(LowerCase(BytesToHex(Hash(THashAlgorithm::MD5, stream)))),
            Shell("md5sum data").Output.substr(0, 32));
  stream.SetPosition(0);
  EXPECT_EQ(Crc32(stream), Crc32(stream.Bytes()));
  // The line above shows only that both overloads agree; this known check value fixes which CRC
  // they compute.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926);
}

}  // namespace
}  // namespace Norvik::Crypto
