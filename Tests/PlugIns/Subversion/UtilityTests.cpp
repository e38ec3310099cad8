/*
 * Checks the conversion of line ends, the passage of text through buffers, and the mixing of
 * colours with black or white.
 */
#include "PlugIns/Subversion/Common/ColorUtils.h"
#include "PlugIns/Subversion/Common/XPStrUtils.h"
#include "Support/Test.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Testing;

TEST(Utilities, TextAndBuffersAndShadesOfAColour) {
  // Only a line feed with no carriage return before it gains one, so existing pairs are not
  // doubled.
  const std::pair<StringView, StringView> lineEnds[] = {
      {u"", u""}, {u"a\nb\n", u"a\r\nb\r\n"}, {u"\n\n", u"\r\n\r\n"}, {u"a\r\nb\nc\r", u"a\r\nb\r\nc\r"}};
  for (const auto& [text, converted] : lineEnds) EXPECT_EQ(UnixToDOS(text), converted) << ToUtf8(text);

  EXPECT_EQ(BufferToStr(nullptr, 5), u"");
  EXPECT_EQ(BufferToStr(u"abcdef", 3), u"abc");
  const String text = u"x\u00e9y";
  const std::span<const char16_t> buffer = StrToBuffer(text);
  EXPECT_EQ(BufferToStr(buffer.data(), buffer.size()), text);
  // Two of eight zero characters are overwritten, and ResyncString cuts the text at the first zero
  // left.
  String written(8, u'\0');
  std::ranges::copy(StringView(u"ab"), written.begin());
  ResyncString(written);
  EXPECT_EQ(written, u"ab");
  String whole = u"abc";
  ResyncString(whole);
  EXPECT_EQ(whole, u"abc");

  // Red 200, green 100, blue 0, as 0xBBGGRR.
  constexpr Ui::TColor colour = 0x0064C8;
  // The shades move each channel by 25, 50 or 75 percent, rounded to the nearest: SlightlyLight
  // takes red from 200 to 200 + 55 * 0.25 = 213.75, so 214 (0xD6).
  const struct {
    Ui::TColor (*Shade)(Ui::TColor);
    Ui::TColor Expected;
  } shades[] = {
      {SlightlyDark, 0x004B96},  {Dark, 0x003264},  {VeryDark, 0x001932},
      {SlightlyLight, 0x408BD6}, {Light, 0x80B2E4}, {VeryLight, 0xBFD8F1},
  };
  for (const auto& [shade, expected] : shades) EXPECT_EQ(shade(colour), expected) << std::hex << expected;
  EXPECT_EQ(Darker(colour, 0), colour);
  EXPECT_EQ(Darker(colour, 100), 0u);
  EXPECT_EQ(Lighter(colour, 100), 0xFFFFFFu);
  // Percentages are held to 0 to 100, and the top byte of the colour is dropped.
  EXPECT_EQ(Darker(0xFF0064C8, 150), 0u);
  EXPECT_EQ(Lighter(colour, -20), colour);
}

}  // namespace
}  // namespace Norvik::SubversionPackage
