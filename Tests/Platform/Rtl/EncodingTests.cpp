/*
 * These tests turn bytes into text and back: whole texts with a detected format, pieces through a
 * decoder, a memory stream, and Base64 and hex. Most cases go both ways, so a loss in either
 * direction shows.
 */
#include "Platform/Rtl/BinaryText.h"
#include "Platform/Rtl/Stream.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

using namespace std::string_view_literals;

TEST(Encoding, DetectsTheFormatAndWritesTheSameBytesAgain) {
  // Without a mark, valid UTF-8 wins, and bytes that are not UTF-8 are read as Windows-1252. After
  // a UTF-8 mark the encoding is settled, so the stray byte FF becomes the lone unit DCFF, from
  // which the same byte is written again.
  const struct {
    TBytesView Bytes;
    StringView Text;
    TTextFormat Format;
  } cases[] = {
      {"", u"", {TEncoding::Utf8}},
      {"a\xC3\xA9", u"aé", {TEncoding::Utf8}},
      {"\xE9\x81\x80", u"\u9040", {TEncoding::Utf8}},
      {"\xE9 \x81\x80", u"é \x81€", {TEncoding::Windows1252}},
      {"\xEF\xBB\xBFx\xFF", u"x\xDCFF", {TEncoding::Utf8, TByteOrderMark::Present}},
      {"\xFF\xFEx\0\0\xD8"sv, u"x\xD800", {TEncoding::Unicode, TByteOrderMark::Present}},
      {"\xFE\xFF\0x"sv, u"x", {TEncoding::BigEndianUnicode, TByteOrderMark::Present}},
  };
  for (const auto& [bytes, text, format] : cases) {
    const TDecodedText decoded = DecodeText(bytes);
    EXPECT_EQ(decoded.Text, text);
    EXPECT_EQ(decoded.Format, format) << bytes;
    EXPECT_EQ(EncodeText(text, format), bytes);
  }
  // An encoding given by the caller is used even where the bytes look like a mark.
  EXPECT_EQ(DecodeText("\xFF\xFE", TEncoding::Windows1252).Text, u"ÿþ");
}

TEST(Encoding, MissingCharactersAndCodePages) {
  // The emoji takes two UTF-16 units but gives one question mark.
  EXPECT_EQ(TEncoding::Ascii.GetBytes(u"aé😀"), "a??");
  for (const StringView text : {u"Ж", u"\u200B"}) {
    // Where GetBytes puts in a substitute, EncodeText refuses, so no character is lost unnoticed.
    EXPECT_THROW(EncodeText(text, {TEncoding::Windows1252}), EEncodingError);
  }
  EXPECT_EQ(TEncoding(850).GetString("\x82"), u"é");
  EXPECT_RAISES(EEncodingError, TEncoding(4).GetString("a"), u"Invalid code page 4");
}

TEST(Encoding, PiecesMayEndWithinACharacter) {
  for (const int codePage : {0, 65001, 1200, 1201, 932}) {
    TDecoder decoder{TEncoding(codePage)};
    String text;
    // Feeding one byte at a time splits every character of more than one byte, so the decoder has
    // to keep the unfinished part between calls.
    for (const char byte : TEncoding(codePage).GetBytes(u"a日本b")) text += decoder.Decode({&byte, 1});
    EXPECT_EQ(text + decoder.Finish(), u"a日本b") << codePage;
  }
  TDecoder ansi(TEncoding::Ansi);
  // E9 could begin a UTF-8 character, so it is held back until Finish shows that nothing follows.
  EXPECT_EQ(ansi.Decode("caf\xE9"), u"caf");
  EXPECT_EQ(ansi.Finish(), u"é");
}

TEST(Stream, OverwritesExtendsAndCopies) {
  TMemoryStream stream("abc");
  stream.SetPosition(2);
  stream.Write("XY");
  // The stream holds four bytes here, so the write at 5 fills the gap with a zero byte.
  stream.SetPosition(5);
  stream.Write("Z");
  EXPECT_EQ(stream.Bytes(), "abXY\0Z"sv);
  EXPECT_THROW(stream.SetPosition(-1), EStreamError);

  TMemoryStream large(TBytes(200'000, 'x'));
  EXPECT_EQ(stream.CopyFrom(large), 200'000);
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadBytes(2), "ab");
  // Six bytes were there and 200,000 came after them; two are read already.
  EXPECT_EQ(stream.ReadToEnd().size(), 200'004u);
}

TEST(BinaryText, Base64AndHex) {
  for (const auto& [bytes, text] : {std::pair{"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"\xFF\xFE\xFD", u"//79"}}) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    EXPECT_EQ(TryDecodeBase64(text), bytes);
  }
  // In turn: too short, padding in the middle, and a character outside the alphabet.
  for (const StringView bad : {u"Z", u"Zg=Zg", u"Z*g="}) EXPECT_FALSE(TryDecodeBase64(bad));
  EXPECT_EQ(BytesToHex("\x01\xAB"), u"01AB");
  EXPECT_EQ(TryHexToBytes(u"01aB"), "\x01\xAB");
  EXPECT_FALSE(TryHexToBytes(u"01a"));
}

}  // namespace
}  // namespace Norvik
