/*
 * Converts between `TDateTime`, calendar parts, Unix time and local time. Nearly all arithmetic
 * passes through whole milliseconds since 1899-12-30, because `Days` is not linear below zero.
 * `DateTimeToMilliSeconds` and `MilliSecondsToDateTime` are the two gates between the forms, and
 * the first also limits its result to the years 1 to 9999. Local time relies on the time zone
 * functions of the C library.
 */
#include "Platform/Rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days Epoch = chrono::year(1899) / 12 / 30;
// Milliseconds from 1899-12-30 to 1970-01-01, which are 25569 days. Adding it turns Unix time into
// the count used here.
constexpr int64_t UnixEpoch = -Epoch.time_since_epoch().count() * MSecsPerDay;
constexpr int64_t Earliest = (chrono::sys_days(chrono::year(1) / 1 / 1) - Epoch).count() * MSecsPerDay;
// The last millisecond of the year 9999, so both limits are themselves valid moments.
constexpr int64_t Latest = (chrono::sys_days(chrono::year(10000) / 1 / 1) - Epoch).count() * MSecsPerDay - 1;

constexpr StringView MonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                     u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr StringView DayNames[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// Rounds down where plain division rounds towards zero: -1 divided by `MSecsPerDay` gives -1, not
// 0. The divisor must be positive.
int64_t FloorDivide(int64_t value, int64_t divisor) { return value / divisor - (value % divisor < 0); }

// Goes through milliseconds instead of flooring `Days`: -1.25 is 06:00 on day -1, while its floor
// would be -2. A fraction that rounds up to midnight also moves to the next day this way.
int64_t DayNumber(TDateTime value) { return FloorDivide(DateTimeToMilliSeconds(value), MSecsPerDay); }

// From 0 to `MSecsPerDay` - 1, also before 1899-12-30, because `DayNumber` rounds down.
int64_t TimeOfDay(TDateTime value) { return DateTimeToMilliSeconds(value) - DayNumber(value) * MSecsPerDay; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

int64_t UnixNow() {
  return chrono::floor<chrono::milliseconds>(chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& parts) {
  // The order matters: `DaysInMonth` needs a valid month, and the checks before it stop the
  // evaluation otherwise.
  if (!InRange(parts.Year, 1, 9999) || !InRange(parts.Month, 1, 12) ||
      !InRange(parts.Day, 1, DaysInMonth(parts.Year, parts.Month)) || !InRange(parts.Hour, 0, 23) ||
      !InRange(parts.Minute, 0, 59) || !InRange(parts.Second, 0, 59) || !InRange(parts.MilliSecond, 0, 999)) {
    return std::nullopt;
  }
  const int64_t day = (chrono::sys_days(chrono::year(parts.Year) / parts.Month / parts.Day) - Epoch).count();
  const int seconds = (parts.Hour * 60 + parts.Minute) * 60 + parts.Second;
  return MilliSecondsToDateTime(day * MSecsPerDay + seconds * 1000 + parts.MilliSecond);
}

TDateTime EncodeDateTime(const TDateTimeParts& parts) {
  const std::optional<TDateTime> value = TryEncodeDateTime(parts);
  if (!value) throw EConvertError(u"Invalid argument to date encode");
  return *value;
}

// Any value can be decoded, since the milliseconds are limited first; the time of day is below
// 86'400'000 and fits an `int`.
TDateTimeParts DecodeDateTime(TDateTime value) {
  const chrono::year_month_day date(Epoch + chrono::days(DayNumber(value)));
  const int time = static_cast<int>(TimeOfDay(value));
  return {.Year = static_cast<int>(date.year()),
          .Month = static_cast<int>(static_cast<unsigned>(date.month())),
          .Day = static_cast<int>(static_cast<unsigned>(date.day())),
          .Hour = time / 3'600'000,
          .Minute = time / 60'000 % 60,
          .Second = time / 1000 % 60,
          .MilliSecond = time % 1000};
}

int64_t DateTimeToMilliSeconds(TDateTime value) {
  // NaN would pass through the clamp unchanged, and casting it to an integer is undefined. It
  // counts as 1899-12-30 00:00.
  if (std::isnan(value.Days)) return 0;
  double day;
  // The fraction counts forward from midnight even when the day is negative: -1.25 splits into -1
  // and 0.25, giving -86'400'000 + 21'600'000 = -64'800'000.
  const double fraction = std::abs(std::modf(value.Days, &day));
  const double milliSeconds = day * MSecsPerDay + std::round(fraction * MSecsPerDay);
  // Clamped while still a `double`, as casting an infinite or huge value would be undefined. Both
  // limits are far below 2^53 and therefore exact.
  return static_cast<int64_t>(std::clamp<double>(milliSeconds, Earliest, Latest));
}

TDateTime MilliSecondsToDateTime(int64_t milliSeconds) {
  const int64_t day = FloorDivide(milliSeconds, MSecsPerDay);
  const double fraction = static_cast<double>(milliSeconds - day * MSecsPerDay) / MSecsPerDay;
  // The reverse of the split above: -64'800'000 is day -1 with 0.25 left, and the fraction is
  // subtracted to give -1.25.
  return {static_cast<double>(day) + (day < 0 ? -fraction : fraction)};
}

TDateTime DateOf(TDateTime value) { return {static_cast<double>(DayNumber(value))}; }

TDateTime TimeOf(TDateTime value) { return MilliSecondsToDateTime(TimeOfDay(value)); }

// Adding the two `Days` would go wrong before 1899-12-30, where the fraction has to be subtracted,
// so the time is added as milliseconds.
TDateTime CombineDateAndTime(TDateTime date, TDateTime time) {
  return IncMilliSecond(DateOf(date), DateTimeToMilliSeconds(TimeOf(time)));
}

TDateTime IncMilliSecond(TDateTime value, int64_t milliSeconds) {
  // A step past either end of the calendar stops there.
  const int64_t start = DateTimeToMilliSeconds(value);
  // The limits are taken relative to `start`, so the step is cut before the addition and even the
  // largest `int64_t` cannot overflow it.
  return MilliSecondsToDateTime(std::clamp(milliSeconds, Earliest - start, Latest - start) + start);
}

// Unlike `IncMilliSecond`, this raises `EConvertError` through `EncodeDateTime` when the year
// leaves 1 to 9999.
TDateTime IncMonth(TDateTime value, int months) {
  TDateTimeParts parts = DecodeDateTime(value);
  // Months are counted from year 0 with January as 0. One month before January 2024 is 24287,
  // which splits into year 2023 and month 11, thus December.
  const int64_t month = int64_t{parts.Year} * 12 + parts.Month - 1 + months;
  parts.Year = static_cast<int>(FloorDivide(month, 12));
  parts.Month = static_cast<int>(month - int64_t{parts.Year} * 12) + 1;
  // January 31 plus one month would otherwise be February 31, which `EncodeDateTime` refuses.
  parts.Day = std::min(parts.Day, DaysInMonth(parts.Year, parts.Month));
  return EncodeDateTime(parts);
}

int DayOfWeek(TDateTime value) {
  return static_cast<int>(chrono::weekday(Epoch + chrono::days(DayNumber(value))).c_encoding()) + 1;
}

// `month` must be from 1 to 12; for others the `chrono` result is unspecified.
int DaysInMonth(int year, int month) {
  return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

StringView MonthName(int month) { return MonthNames[CheckedIndex(month - 1, std::size(MonthNames))]; }

StringView DayName(int dayOfWeek) { return DayNames[CheckedIndex(dayOfWeek - 1, std::size(DayNames))]; }

TDateTime Now() {
  // The offset from UTC changes only on a whole second, and a busy thread asks many times a second. The program never
  // changes its time zone.
  struct TOffset {
    time_t Second{0};
    int64_t MilliSeconds{0};
    // Needed because second 0 is a real moment, so `Second` alone cannot tell an unused entry.
    bool IsKnown{false};
  };
  // One entry for each thread, so no lock is needed.
  thread_local TOffset last;
  const int64_t milliSeconds = UnixNow();
  const time_t seconds = FloorDivide(milliSeconds, 1000);
  if (!last.IsKnown || last.Second != seconds) {
    tm local{};
    localtime_r(&seconds, &local);
    last = {seconds, int64_t{local.tm_gmtoff} * 1000, true};
  }
  return MilliSecondsToDateTime(UnixEpoch + milliSeconds + last.MilliSeconds);
}

TDateTime NowUtc() { return MilliSecondsToDateTime(UnixEpoch + UnixNow()); }

TDateTime UnixMilliSecondsToLocal(int64_t milliSeconds) {
  // Rounded down, so that -1 millisecond belongs to second -1. The offset is the one in force at
  // that moment, not the present one.
  const time_t seconds = FloorDivide(milliSeconds, 1000);
  tm local{};
  localtime_r(&seconds, &local);
  return MilliSecondsToDateTime(UnixEpoch + milliSeconds + local.tm_gmtoff * 1000);
}

int64_t LocalToUnixMilliSeconds(TDateTime local) {
  const TDateTimeParts parts = DecodeDateTime(local);
  tm fields{.tm_sec = parts.Second,
            .tm_min = parts.Minute,
            .tm_hour = parts.Hour,
            .tm_mday = parts.Day,
            .tm_mon = parts.Month - 1,
            .tm_year = parts.Year - 1900,
            .tm_isdst = -1};
  // `mktime` works in whole seconds, so the milliseconds are added afterwards. With `tm_isdst` at
  // -1 it finds out for itself whether summer time applies.
  return int64_t{mktime(&fields)} * 1000 + parts.MilliSecond;
}

TDateTime LocalToUtc(TDateTime local) { return MilliSecondsToDateTime(UnixEpoch + LocalToUnixMilliSeconds(local)); }

TDateTime UtcToLocal(TDateTime utc) { return UnixMilliSecondsToLocal(DateTimeToMilliSeconds(utc) - UnixEpoch); }

}  // namespace Norvik
