#pragma once

// Dates and times in the one fixed locale: "yyyy-mm-dd", "hh:nn:ss" and English names.

#include <compare>
#include <cstdint>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik {

inline constexpr int64_t MSecsPerDay = 86'400'000;

/// A moment without a time zone; local time unless a name says otherwise.
struct TDateTime {
  /// Days since 1899-12-30. The fraction is the time of day, also when the number is negative.
  double Days{0};

  auto operator<=>(const TDateTime&) const = default;
};

struct TDateTimeParts {
  int Year{1899};
  int Month{12};
  int Day{30};
  int Hour{0};
  int Minute{0};
  int Second{0};
  int MilliSecond{0};

  bool operator==(const TDateTimeParts&) const = default;
};

/// Nothing when a part is out of range. Years run from 1 to 9999.
std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& parts);
/// Raises `EConvertError` when a part is out of range.
TDateTime EncodeDateTime(const TDateTimeParts& parts);
TDateTimeParts DecodeDateTime(TDateTime value);

/// Milliseconds since 1899-12-30 00:00, which unlike `Days` can be added and subtracted on both sides of that day.
/// A value outside the years 1 to 9999 counts as the nearer end of that range.
int64_t DateTimeToMilliSeconds(TDateTime value);
TDateTime MilliSecondsToDateTime(int64_t milliSeconds);

TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
/// The day of `date` with the time of day of `time`.
TDateTime CombineDateAndTime(TDateTime date, TDateTime time);
TDateTime IncMilliSecond(TDateTime value, int64_t milliSeconds);
/// The day is cut to the length of the resulting month.
TDateTime IncMonth(TDateTime value, int months);
/// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);
int DaysInMonth(int year, int month);
/// "January" for 1, and "Sunday" for 1. The short names are the first three letters.
StringView MonthName(int month);
StringView DayName(int dayOfWeek);

TDateTime Now();
TDateTime NowUtc();
/// Between local time and milliseconds since 1970-01-01 00:00 UTC.
TDateTime UnixMilliSecondsToLocal(int64_t milliSeconds);
int64_t LocalToUnixMilliSeconds(TDateTime local);
TDateTime LocalToUtc(TDateTime local);
TDateTime UtcToLocal(TDateTime utc);

/// Fills a pattern, in which letter case does not matter and quoted text is plain. An empty pattern is "c".
///
///     d dd ddd dddd   day, or its name       ddddd dddddd   short and long date      c   `DateTimeToStr`
///     m mm mmm mmmm   month, or its name; after "h", minutes                         yy yyyy   year
///     h hh  n nn  s ss  z zzz                t tt   short and long time              /   the date separator, "-"
///     am/pm a/p ampm  the half of the day; the "h" before it counts to 12
String FormatDateTime(StringView pattern, TDateTime value);
String DateToStr(TDateTime value);
String TimeToStr(TDateTime value);
/// The date, and the time unless it is midnight.
String DateTimeToStr(TDateTime value);

/// Reads a date, a time, or both with a blank or "T" between. Seconds, their fraction and AM or PM are optional.
std::optional<TDateTime> TryStrToDateTime(StringView text);
TDateTime StrToDateTime(StringView text);

}  // namespace Norvik
