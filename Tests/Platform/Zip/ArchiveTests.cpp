/*
 * Packs single entries and unpacks them again, with Info-ZIP's zip and unzip as the independent
 * other side. Later tests damage archives or change the sizes in their headers, to show that
 * UnpackEntry throws instead of returning wrong or oversized content.
 */
#include "Platform/Zip/Archive.h"
#include "Support/Test.h"

namespace Norvik::Zip {
namespace {

using namespace Testing;

TEST(ZipArchive, UnzipReadsWhatWePack) {
  const TBytes content(100'000, 'x');
  WriteTestFile(u"plain.zip", PackEntry(u"a.txt", content, u""));
  WriteTestFile(u"locked.zip", PackEntry(u"a.txt", content, u"secret"));

  EXPECT_LT(ReadTestFile(u"plain.zip").size(), 1000);
  EXPECT_TRUE(Shell("unzip -p plain.zip a.txt").Output == content);
  EXPECT_TRUE(Shell("unzip -P secret -p locked.zip a.txt").Output == content);
  EXPECT_NE(Shell("unzip -P wrong -t locked.zip").Status, 0);
}

TEST(ZipArchive, UnpacksTheNamedEntryOrElseTheFirst) {
  ASSERT_EQ(Shell("printf one >a; printf two >b; : >c; zip -q p.zip a b c && zip -qP secret s.zip a b c").Status, 0);
  for (const StringView file : {u"p.zip", u"s.zip"}) {
    const TBytes archive = ReadTestFile(file);
    EXPECT_EQ(UnpackEntry(archive, u"B", u"secret"), "two");
    EXPECT_EQ(UnpackEntry(archive, u"missing", u"secret"), "one");
    // The entry c is empty and is passed over as if it were missing, so the first entry is
    // returned.
    EXPECT_EQ(UnpackEntry(archive, u"c", u"secret"), "one");
  }
  // These 22 bytes are an end record that counts no entries: a valid empty archive, which gives no
  // value rather than an error.
  EXPECT_EQ(UnpackEntry("PK\5\6" + TBytes(18, '\0'), u"a", u""), std::nullopt);
}

TEST(ZipArchive, RefusesDamageAndAWrongPassword) {
  const TBytes archive = PackEntry(u"a", "some content that is worth keeping", u"");
  TBytes damaged = archive;
  // Offset 40 lies beyond the 30 bytes of the fixed header and the one-letter name. The cut at 50
  // below loses the end record.
  damaged[40] ^= 1;
  EXPECT_THROW(UnpackEntry(damaged, u"a", u""), EZipError);
  EXPECT_THROW(UnpackEntry(archive.substr(0, 50), u"a", u""), EZipError);
  EXPECT_THROW(UnpackEntry(PackEntry(u"a", "content", u"secret"), u"a", u"wrong"), EZipError);
}

/// The archive with the unpacked size that its headers state changed.
TBytes StatingSize(TBytes archive, uint32_t size) {
  // ZIP numbers are little-endian. The size stands in the local header and again in the central
  // directory, and both are changed so that they agree.
  const auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<char>(size >> (8 * i));
  };
  put(archive.find("PK\3\4") + 22);
  put(archive.find("PK\1\2") + 24);
  return archive;
}

TEST(ZipArchive, RefusesAnEntryThatUnpacksToTooMuch) {
  // One byte above the limit of 16777216, and zeros pack extremely well. With one byte less, the
  // same content is accepted below.
  const TBytes zeros(RatioCheckedAbove + 1, '\0');
  const TBytes text = Shell("seq 100000").Output;
  const TBytes packed = PackEntry(u"a", text, u"");
  EXPECT_EQ(UnpackEntry(packed, u"a", u""), text);

  EXPECT_RAISES(EZipTooLarge, UnpackEntry(PackEntry(u"a", zeros, u""), u"a", u""),
                HasText(u"its entry \"a\" unpacks to 16777217 bytes from "));
  EXPECT_EQ(UnpackEntry(PackEntry(u"a", zeros.substr(1), u""), u"a", u"")->size(), RatioCheckedAbove);
  EXPECT_RAISES(EZipTooLarge, UnpackEntry(StatingSize(packed, 300u << 20), u"a", u""),
                HasText(u"unpacks to 314572800 bytes"));
  // A size stated too low must fail as well, not give the first 1000 bytes.
  EXPECT_THROW(UnpackEntry(StatingSize(packed, 1000), u"a", u""), EZipError);
}

}  // namespace
}  // namespace Norvik::Zip
