/*
 * Counts ended builds by result, in total or split by hour, weekday, date, week or month of their
 * start. Both counts walk the same query. A split first lays out the entries that must show even
 * at zero, then turns each build's start into a label that finds or adds its entry.
 */
#include "Core/Logging/BuildStatistics.h"

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

/// 0 for Monday.
int WeekdayIndex(TDateTime time) { return (DayOfWeek(time) + 5) % 7; }

/// 0 for ISO week 1. A week belongs to the year of its Thursday.
int WeekIndex(TDateTime time) {
  // Monday moves forward three days and Sunday, index 6, back three, so early January can fall in
  // the old year's last week.
  const TDateTime thursday = IncMilliSecond(DateOf(time), (3 - WeekdayIndex(time)) * MSecsPerDay);
  const TDateTime newYear = EncodeDateTime({.Year = DecodeDateTime(thursday).Year, .Month = 1, .Day = 1});
  // 1 January gives 0 / 7 = 0 and 8 January 7 / 7 = 1; 31 December of a leap year gives 365 / 7 =
  // 52, hence 53 fixed weeks.
  return static_cast<int>(thursday.Days - newYear.Days) / 7;
}

String HourLabel(int index) { return IntToStr(index) + u":00"; }
String WeekdayLabel(int index) { return String(DayName((index + 1) % 7 + 1)); }
String WeekLabel(int index) { return IntToStr(index + 1); }
String MonthLabel(int index) { return String(MonthName(index + 1)); }

// LabelAt and LabelOf must spell an entry alike, or a build would open a second one.
struct TStatsKind {
  /// The entries that are there even without a build. Any other is added when its first build is met.
  int FixedEntries;
  String (*LabelAt)(int index);
  String (*LabelOf)(TDateTime start);
};

// In the order of `TBuildStatsType`.
constexpr TStatsKind StatsKinds[] = {
    {24, HourLabel, [](TDateTime start) { return HourLabel(DecodeDateTime(start).Hour); }},
    {7, WeekdayLabel, [](TDateTime start) { return WeekdayLabel(WeekdayIndex(start)); }},
    {0, nullptr, DateToStr},
    {53, WeekLabel, [](TDateTime start) { return WeekLabel(WeekIndex(start)); }},
    {12, MonthLabel, [](TDateTime start) { return MonthLabel(DecodeDateTime(start).Month - 1); }},
};

template <class Visit>
void ForEachEndedBuild(Sql::TDatabase& database, TBuildPeriod period, Visit visit) {
  // A bound of 1 or less is open. A ToDate of 45000 still admits a start at 45000.9.
  Sql::TRows row = database.Query(
      "SELECT StartTime, Result FROM CZBuildHistory WHERE EndTime NOT NULL AND Result NOT NULL "
      "AND (?1 <= 1 OR StartTime > ?1) AND (?2 <= 1 OR StartTime < ?2 + 1) ORDER BY rowid",
      {period.FromDate, period.ToDate});
  while (row.Next()) visit(row.DateTime(0), row.Boolean(1));
}

}  // namespace

TBuildSuccessRatio CountBuildResults(Sql::TDatabase& database, TBuildPeriod period) {
  TBuildSuccessRatio ratio;
  ForEachEndedBuild(database, period, [&](TDateTime, bool good) { ++(good ? ratio.GoodBuilds : ratio.BadBuilds); });
  return ratio;
}

TStatsList CountBuildsBy(Sql::TDatabase& database, TBuildStatsType type, TBuildResults results, TBuildPeriod period) {
  const TStatsKind& kind = StatsKinds[CheckedIndex(static_cast<int>(type), std::size(StatsKinds))];
  TStatsList entries;
  TTextMap<size_t> positions;
  // Holds positions, since push_back may move the entries; a returned reference lasts only until
  // the next addition.
  const auto entryNamed = [&](const String& label) -> TStatsObj& {
    const auto [position, isNew] = positions.try_emplace(label, entries.size());
    if (isNew) entries.push_back({.Item = label});
    return entries[position->second];
  };

  for (int index = 0; index < kind.FixedEntries; ++index) entryNamed(kind.LabelAt(index));
  ForEachEndedBuild(database, period, [&](TDateTime start, bool good) {
    // Tested before the look-up, so a date with only unwanted builds gets no entry.
    if (results == (good ? TBuildResults::Failed : TBuildResults::Successful)) return;
    TStatsObj& entry = entryNamed(kind.LabelOf(start));
    ++(good ? entry.Success : entry.Fail);
  });
  return entries;
}

}  // namespace Norvik::Core
