/*
 * These tests format, parse and shift dates held as a number of days, with the time of day as the
 * fraction.
 */
#include "Platform/Rtl/DateTime.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

TEST(DateTime, FillsPatterns) {
  const TDateTime moment = EncodeDateTime({2024, 3, 7, 14, 5, 9, 42});
  // mm means the month, but minutes after an hour. A bare slash becomes the date separator, while
  // a quoted one stays.
  const std::pair<StringView, StringView> cases[] = {
      {u"ddd d mmm yyyy hh:mm:ss", u"Thu 7 Mar 2024 14:05:09"},
      {u"", u"2024-03-07 14:05:09"},
      {u"DD/MM/YY z zzz", u"07-03-24 42 042"},
      {u"h:nn am/pm 'on' dddd\"/\"mmmm", u"2:05 pm on Thursday/March"},
      {u"yyyymmdd_hhmm", u"20240307_1405"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(FormatDateTime(pattern, moment), text);
}

TEST(DateTime, CountsOnBothSidesOfDayZero) {
  // Before day zero the fraction still counts forward within the day: day -1 at six o'clock is
  // -1.25, and a day later is 0.25, not -0.25.
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 6}).Days, -1.25);
  EXPECT_EQ(IncMilliSecond({-1.25}, MSecsPerDay).Days, 0.25);
  // February 2023 has no 31st, so the day is cut to 28.
  EXPECT_EQ(DateToStr(IncMonth(StrToDateTime(u"2024-01-31"), -11)), u"2023-02-28");
  EXPECT_EQ(DecodeDateTime({1e300}).Year, 9999);
  // A step past either end of the calendar stops there.
  EXPECT_EQ(IncMilliSecond({1e300}, INT64_MAX), EncodeDateTime({9999, 12, 31, 23, 59, 59, 999}));
  EXPECT_EQ(IncMilliSecond({-1e300}, INT64_MIN), EncodeDateTime({1, 1, 1}));
}

TEST(DateTime, ReadsItsOwnLocaleOnly) {
  EXPECT_EQ(TryStrToDateTime(u"2016-02-29T1:02:03.5 PM"), EncodeDateTime({2016, 2, 29, 13, 2, 3, 500}));
  // 18 of 24 hours are 0.75 of day zero.
  EXPECT_EQ(TryStrToDateTime(u"18:00"), TDateTime{0.75});
  for (const StringView bad : {u"", u"2014-02-29", u"1-2-3", u"7", u"24:00", u"2024-01-01 x"}) {
    EXPECT_FALSE(TryStrToDateTime(bad)) << ToUtf8(bad);
  }
}

}  // namespace
}  // namespace Norvik
