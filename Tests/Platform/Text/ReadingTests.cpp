#include <cstdlib>
#include <ctime>

#include "Platform/Rtl/Finally.h"
#include "Platform/Text/DateTimeUtils.h"
#include "Platform/Text/StreamReader.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

TEST(DateTimeUtils, ParsesExactly) {
  const struct {
    StringView Text, Format, Expected;
  } cases[] = {
      {u"29/02/2016", u"dd/MM/yyyy", u"2016-02-29"},
      {u"29/02/2014", u"dd/MM/yyyy", u""},
      {u"2014-02-29", u"yyyy-MM-dd", u""},
      {u"2014-2-3T4:05", u"yyyy-M-dTh:nn", u"2014-02-03 04:05:00"},
      {u"2014231", u"yyyyMdh", u"2014-02-03 01:00:00"},
      {u"1.1.31", u"d.M.yy", u"1931-01-01"},
      {u"1.1.30", u"d.M.yy", u"2030-01-01"},
      {u"2014-01-01x", u"yyyy-MM-dd", u""},
      {u"2014-01-+1", u"yyyy-MM-dd", u""},
      {u"2014-01", u"yyyy-MM", u""},
  };
  for (const auto& [text, format, expected] : cases) {
    const std::optional<TDateTime> value = TDateTimeUtils::TryStrToDateExact(text, format, 2030);
    EXPECT_EQ(value ? DateTimeToStr(*value) : u"", expected) << ToUtf8(text);
  }
}

TEST(DateTimeUtils, Stamps) {
  const TDateTime moment = EncodeDateTime({2024, 1, 7, 14, 5, 9, 123});
  EXPECT_EQ(StrUTCDateToDateTime(u"at 2024-01-07T14:05:09.1239999+10:00"), moment);
  EXPECT_EQ(StrUTCDateToDateTime(u"2024-01-07T14:05:09.123-10:00").Days, 0);
  EXPECT_EQ(StrUTCTimeToTime(u"01:02:03.5"), 3'723'005);

  const Finally restore([] {
    unsetenv("TZ");
    tzset();
  });
  for (const auto& [zone, end] : {std::pair{"XXX-10", u"+10:00"}, {"XXX3:30", u"-03:30"}, {"UTC0", u"Z"}}) {
    setenv("TZ", zone, 1);
    tzset();
    EXPECT_EQ(TDateTimeUtils::DateToISO8601(moment, TTimeZone::Local), String(u"2024-01-07T14:05:09.123") + end);
    EXPECT_EQ(TDateTimeUtils::DateToISO8601(moment), u"2024-01-07T14:05:09.123Z");
  }
}

TEST(StreamReader, CharactersAndLineEndsMayStraddleTheBuffer) {
  for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::BigEndianUnicode}) {
    for (size_t length = 55; length < 130; ++length) {
      const String first = String(length, u'x') + u"😀";
      TMemoryStream stream(EncodeText(first + u"\r\n\nlast\r", {encoding, TByteOrderMark::Present}));
      TStreamReader reader(stream, {.BufferSize = 1});
      EXPECT_EQ(reader.ReadLine(), first);
      EXPECT_EQ(reader.ReadLine(), u"");
      EXPECT_EQ(reader.ReadLine(), u"last");
      EXPECT_TRUE(reader.EndOfStream());
      EXPECT_EQ(reader.Read(), -1);
      reader.Rewind();
      EXPECT_EQ(reader.ReadToEnd(), first + u"\r\n\nlast\r");
    }
  }
}

TEST(StreamReader, ALineBeyondItsBoundIsRefused) {
  TMemoryStream stream(EncodeText(u"abcd\nabcde\nab", {TEncoding::Utf8, TByteOrderMark::Absent}));
  TStreamReader reader(stream,
                       {.BufferSize = 1, .LineBound = 4, .RefuseLongLine = [] { throw EArgumentException(u"long"); }});
  EXPECT_EQ(reader.ReadLine(), u"abcd");
  EXPECT_THROW(reader.ReadLine(), EArgumentException);
}

}  // namespace
}  // namespace Norvik
