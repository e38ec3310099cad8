/*
 * Implements the date and time functions on whole numbers: a date becomes a count of seconds, days
 * or months, is calculated with, and is turned back by `DateAt` or `FirstOfMonth`, which refuse
 * results out of range. `IntervalOf` translates an interval's name for `DateAdd`, `DateDiff` and
 * `DatePart`, and `PartOf` extracts a single field for the functions that return one. `TWeekRules`
 * holds the optional week arguments.
 */
#include <cmath>

#include "Platform/VBScript/DateText.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

constexpr int64_t SecondsPerDay = 86'400;

// Rounds down where the language's division rounds towards zero, so that times before day 0 fall
// on the right day: -1 second divided by 86400 gives day -1, not 0. The divisor must be positive.
int64_t FloorDivide(int64_t value, int64_t divisor) { return value / divisor - (value % divisor < 0); }

/// Scripts count in whole seconds, from 1899-12-30.
int64_t SecondsOf(TDateTime date) { return FloorDivide(DateTimeToMilliSeconds(date) + 500, 1000); }
int64_t DayNumber(TDateTime date) { return FloorDivide(SecondsOf(date), SecondsPerDay); }
TDateTimeParts PartsOf(TDateTime date) { return DecodeDateTime(MilliSecondsToDateTime(SecondsOf(date) * 1000)); }
// Months in one running count: March 2024 is 2024 * 12 + 2 = 24290, which `FirstOfMonth` splits
// back into year 2024 and month 3.
int64_t MonthNumber(const TDateTimeParts& parts) { return parts.Year * 12 + parts.Month - 1; }

TDateTime DateAt(int64_t seconds) {
  // Days 0100-01-01 and 9999-12-31. The upper test uses the day after, so each second of the last
  // day is allowed.
  constexpr int64_t firstDay = -657'434, lastDay = 2'958'465;
  if (seconds < firstDay * SecondsPerDay || seconds >= (lastDay + 1) * SecondsPerDay) Raise(TError::InvalidCall);
  return MilliSecondsToDateTime(seconds * 1000);
}

TDateTime FirstOfMonth(int64_t monthNumber) {
  // Admits the years 1 to 9999; years below 100 are only refused later, by `DateAt`.
  if (monthNumber < 12 || monthNumber >= 120'000) Raise(TError::InvalidCall);
  return EncodeDateTime({static_cast<int>(monthNumber / 12), static_cast<int>(monthNumber % 12) + 1, 1});
}

// Rounds down, unlike `SecondsOf`, so the result never runs ahead of the clock.
TDateTime CurrentSecond() { return DateAt(FloorDivide(DateTimeToMilliSeconds(Now()), 1000)); }

/// Where weeks begin, and which is the first of a year.
struct TWeekRules {
  // Reads the first day at `index` and the first week after it. A first day of 0 becomes 1,
  // Sunday; a first week of 0 behaves like 1 in `WeekOfYear`.
  TWeekRules(const TCall& call, size_t index)
      : FirstDay(std::max(call.LongIn(index, 0, 7, 0), 1)), FirstWeek(call.LongIn(index + 1, 0, 3, 0)) {}

  /// Day 1 is a Sunday.
  int64_t StartOfWeek(int64_t day) const { return FloorDivide(day - FirstDay, 7) * 7 + FirstDay; }
  // With weeks from Monday, `FirstDay` is 2 and Sunday, day 1, lies in the week that starts on day
  // -5, which makes it weekday 7.
  int DayOfWeek(int64_t day) const { return static_cast<int>(day - StartOfWeek(day)) + 1; }

  int WeekOfYear(int64_t day, int year) const {
    // Week one is the week that holds 1 January, 4 January (at least four days in the year) or 7
    // January (a full week).
    const int daysAfterNewYear = FirstWeek == 2 ? 3 : FirstWeek == 3 ? 6 : 0;
    const auto weekOne = [&](int of) { return StartOfWeek(DayNumber(FirstOfMonth(of * 12)) + daysAfterNewYear); };
    // Under the four-day rule the last days of December can belong to the next year's week one, as
    // Monday 2024-12-30 does with weeks from Monday. Year 9999 is left out because `FirstOfMonth`
    // would refuse the year after.
    if (FirstWeek == 2 && year < 9999 && day >= weekOne(year + 1)) return 1;
    // Days before week one continue the previous year's count: with those rules 2021-01-01 is 368
    // days after 2019-12-30, which gives week 53.
    return static_cast<int>((day - weekOne(day < weekOne(year) ? year - 1 : year)) / 7) + 1;
  }

  int FirstDay;
  int FirstWeek;
};

enum class TInterval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

/// An interval is as long as a number of months, or else of seconds.
struct TIntervalRow {
  StringView Name;
  TInterval Interval;
  int Months;
  int64_t Seconds;
};

const TIntervalRow& IntervalOf(TCall& call) {
  using enum TInterval;
  static constexpr TIntervalRow rows[] = {{u"yyyy", Year, 12, 0},
                                          {u"q", Quarter, 3, 0},
                                          {u"m", Month, 1, 0},
                                          {u"y", DayOfYear, 0, SecondsPerDay},
                                          {u"d", Day, 0, SecondsPerDay},
                                          {u"w", Weekday, 0, SecondsPerDay},
                                          {u"ww", Week, 0, 7 * SecondsPerDay},
                                          {u"h", Hour, 0, 3600},
                                          {u"n", Minute, 0, 60},
                                          {u"s", Second, 0, 1}};
  for (const TIntervalRow& row : rows) {
    if (SameText(row.Name, call.Text(0))) return row;
  }
  Raise(TError::InvalidCall);
}

Variant DateAdd(TCall& call) {
  const TIntervalRow& interval = IntervalOf(call);
  // Keeps the cast and the multiplication by up to 604800 seconds within 64 bits.
  if (std::abs(call.Double(1)) > 1e12) Raise(TError::InvalidCall);
  const auto count = static_cast<int64_t>(std::nearbyint(call.Double(1)));
  // Quarters alone take a Null date, as the language does; the other intervals find it an invalid use of Null.
  if (interval.Interval == TInterval::Quarter && call[2].IsNull()) return Variant::Null();
  const TDateTime date = call.Date(2);
  if (interval.Months == 0) return DateAt(SecondsOf(date) + count * interval.Seconds);
  // Called only for its range check, which must come first: once it passes, the month count fits
  // the `int` cast below.
  FirstOfMonth(MonthNumber(PartsOf(date)) + count * interval.Months);
  return DateAt(SecondsOf(IncMonth(date, static_cast<int>(count) * interval.Months)));
}

/// Counts the boundaries between two dates.
Variant DateDiff(TCall& call) {
  const TIntervalRow& interval = IntervalOf(call);
  const TDateTime from = call.Date(1), to = call.Date(2);
  // Read for each interval, so a wrong week argument fails even when the interval has no use for
  // it.
  const TWeekRules weeks(call, 3);
  const auto ordinal = [&](TDateTime date) {
    if (interval.Interval == TInterval::Week) return FloorDivide(weeks.StartOfWeek(DayNumber(date)), 7);
    return interval.Months != 0 ? MonthNumber(PartsOf(date)) / interval.Months
                                : FloorDivide(SecondsOf(date), interval.Seconds);
  };
  // Subtracting ordinals counts boundaries, not elapsed time: 31 December to 1 January is one
  // year. `w` instead counts whole weeks, so 13 days give 1.
  const int64_t difference = ordinal(to) - ordinal(from);
  return Variant(interval.Interval == TInterval::Weekday ? difference / 7 : difference).ConvertTo(TVarType::Integer);
}

int PartOf(TInterval interval, TDateTime date, const TWeekRules& weeks) {
  const TDateTimeParts parts = PartsOf(date);
  switch (interval) {
    case TInterval::Year: return parts.Year;
    case TInterval::Quarter: return (parts.Month + 2) / 3;
    case TInterval::Month: return parts.Month;
    case TInterval::DayOfYear: return static_cast<int>(DayNumber(date) - DayNumber(FirstOfMonth(parts.Year * 12))) + 1;
    case TInterval::Day: return parts.Day;
    case TInterval::Weekday: return weeks.DayOfWeek(DayNumber(date));
    case TInterval::Week: return weeks.WeekOfYear(DayNumber(date), parts.Year);
    case TInterval::Hour: return parts.Hour;
    case TInterval::Minute: return parts.Minute;
    case TInterval::Second: break;
  }
  return parts.Second;
}

template <TInterval Interval>
Variant Part(TCall& call) {
  return static_cast<int16_t>(PartOf(Interval, call.Date(0), TWeekRules(call, 1)));
}

/// The first day is checked before a Null date gives Null.
Variant Weekday(TCall& call) {
  const TWeekRules weeks(call, 1);
  return call[0].IsNull() ? Variant::Null() : static_cast<int16_t>(PartOf(TInterval::Weekday, call.Date(0), weeks));
}

Variant DatePart(TCall& call) {
  return static_cast<int16_t>(PartOf(IntervalOf(call).Interval, call.Date(1), TWeekRules(call, 2)));
}

// The 16-bit limit keeps the `int` arithmetic of `TimeSerial` from overflowing.
int IntegerOf(const TCall& call, size_t index) { return ToNumber(call[index], TVarType::SmallInt).AsInteger(); }

Variant DateSerial(TCall& call) {
  // Months outside 1 to 12 carry into the year: month 14 of 2024 becomes February 2025. The day is
  // added afterwards, so day 0 is the last day of the month before.
  const TDateTime month = FirstOfMonth(FullYear(IntegerOf(call, 0)) * 12 + IntegerOf(call, 1) - 1);
  return DateAt(SecondsOf(month) + (IntegerOf(call, 2) - 1) * SecondsPerDay);
}

Variant TimeSerial(TCall& call) {
  return DateAt(IntegerOf(call, 0) * 3600 + IntegerOf(call, 1) * 60 + IntegerOf(call, 2));
}

Variant Abbreviated(StringView name, const TCall& call) {
  return call.Has(1) && ToBoolean(call[1]) ? name.substr(0, 3) : name;
}

/// A Null choice is looked at before the number, here and in `WeekdayName`.
Variant MonthNameOf(TCall& call) {
  call.RefuseNullFrom(1);
  return Abbreviated(MonthName(call.LongIn(0, 1, 12)), call);
}

Variant WeekdayName(TCall& call) {
  call.RefuseNullFrom(1);
  // Turns a position in the week into a day counted from Sunday: position 7 with weeks from Monday
  // gives 7 % 7 + 1 = 1, Sunday.
  return Abbreviated(DayName((call.LongIn(0, 1, 7) + TWeekRules(call, 2).FirstDay - 2) % 7 + 1), call);
}

// `Weekday` is marked `Raises` although it can return Null: with `First`, Null would be answered
// before its first day was checked.
constexpr TBuiltIn Functions[] = {
    {u"Date", 0, 0, Raises, [](TCall&) -> Variant { return DateOf(Now()); }},
    {u"DateAdd", 3, 3, Raises, DateAdd},
    {u"DateDiff", 3, 5, Any, DateDiff},
    {u"DatePart", 2, 4, Any, DatePart},
    {u"DateSerial", 3, 3, Raises, DateSerial},
    {u"DateValue", 1, 1, First, [](TCall& call) -> Variant { return DateOf(call.Date(0)); }},
    {u"Day", 1, 1, First, Part<TInterval::Day>},
    {u"Hour", 1, 1, First, Part<TInterval::Hour>},
    {u"Minute", 1, 1, First, Part<TInterval::Minute>},
    {u"Month", 1, 1, First, Part<TInterval::Month>},
    {u"MonthName", 1, 2, Raises, MonthNameOf},
    {u"Now", 0, 0, Raises, [](TCall&) -> Variant { return CurrentSecond(); }},
    {u"Second", 1, 1, First, Part<TInterval::Second>},
    {u"Time", 0, 0, Raises, [](TCall&) -> Variant { return TimeOf(CurrentSecond()); }},
    {u"Timer", 0, 0, Raises, [](TCall&) -> Variant { return static_cast<float>(TimeOf(Now()).Days * SecondsPerDay); }},
    {u"TimeSerial", 3, 3, Raises, TimeSerial},
    {u"TimeValue", 1, 1, First, [](TCall& call) -> Variant { return TimeOf(call.Date(0)); }},
    {u"Weekday", 1, 2, Raises, Weekday},
    {u"WeekdayName", 1, 3, Raises, WeekdayName},
    {u"Year", 1, 1, First, Part<TInterval::Year>},
};

}  // namespace

std::span<const TBuiltIn> DateFunctions() { return Functions; }

}  // namespace Norvik::VBScript
