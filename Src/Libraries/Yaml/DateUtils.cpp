#include "Libraries/Yaml/DateUtils.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Yaml {
namespace {

constexpr int64_t MSecsPerMinute = 60'000;

struct TMoment {
  TDateTime Clock;
  std::optional<int64_t> ZoneMinutes;

  TDateTime Utc() const {
    return ZoneMinutes ? IncMilliSecond(Clock, -*ZoneMinutes * MSecsPerMinute) : LocalToUtc(Clock);
  }
};

/// `fallback` when the text is too short or no number stands there.
int Field(StringView text, size_t start, size_t length, int fallback = 0) {
  return start + length > text.size() ? fallback : TryStrToInt(text.substr(start, length)).value_or(fallback);
}

std::optional<int64_t> TakeZone(StringView& text) {
  const size_t sign = text.find_last_of(u"+-Z");
  // An earlier "-" belongs to the date.
  if (sign == StringView::npos || (text[sign] == u'-' && sign < 10)) return std::nullopt;
  const int64_t direction = text[sign] == u'-' ? -1 : 1;
  const StringView zone = text.substr(sign + 1);
  text = text.substr(0, sign);

  const size_t colon = zone.find(u':');
  const size_t hourDigits = colon != StringView::npos ? colon : std::min<size_t>(zone.size(), 2);
  const int64_t hours = Field(zone, 0, hourDigits);
  return direction * (hours * 60 + Field(zone, colon != StringView::npos ? colon + 1 : 2, 2));
}

void ReadTime(StringView time, TDateTimeParts& parts) {
  size_t point = time.find(u'.');
  if (point == StringView::npos) point = time.find(u',');
  if (point != StringView::npos) {
    parts.MilliSecond = Field(time.substr(point + 1) + u"000", 0, 3);
    time = time.substr(0, point);
  }
  const size_t step = Contains(time, u":") ? 3 : 2;
  parts.Hour = Field(time, 0, 2);
  parts.Minute = Field(time, step, 2);
  parts.Second = Field(time, 2 * step, 2);
}

TMoment ReadMoment(StringView input) {
  StringView text = TrimmedView(input);
  const std::optional<int64_t> zone = TakeZone(text);
  size_t split = text.find_first_of(u"Tt");
  if (split == StringView::npos) split = text.find(u' ');

  const StringView date = text.substr(0, split);
  const bool hasHyphens = Contains(date, u"-");
  if (!hasHyphens && date.size() != 8) throw Exception(u"Invalid ISO 8601 date format: " + input);
  TDateTimeParts parts{Field(date, 0, 4), Field(date, hasHyphens ? 5 : 4, 2, 1), Field(date, hasHyphens ? 8 : 6, 2, 1)};
  if (split != StringView::npos) ReadTime(text.substr(split + 1), parts);

  TDateTimeParts firstOfMonth = parts;
  firstOfMonth.Day = 1;
  if (parts.Day < 1 || parts.Day > 31 || !TryEncodeDateTime(firstOfMonth)) {
    throw Exception(u"Invalid date/time values in ISO 8601 string: " + input);
  }
  try {
    return {EncodeDateTime(parts), zone};
  } catch (const EConvertError& error) {
    throw Exception(u"Error creating datetime from ISO 8601 string \"" + input + u"\": " + error.Message());
  }
}

String ClockText(TDateTime value) {
  return FormatDateTime(DecodeDateTime(value).MilliSecond ? u"yyyy-mm-dd'T'hh:nn:ss.zzz" : u"yyyy-mm-dd'T'hh:nn:ss",
                        value);
}

}  // namespace

TDateTime TYAMLDateUtils::ISO8601StrToLocalDateTime(StringView text) {
  if (text.empty()) return {};
  const TMoment moment = ReadMoment(text);
  return moment.ZoneMinutes ? UtcToLocal(moment.Utc()) : moment.Clock;
}

TDateTime TYAMLDateUtils::ISO8601StrToUTCDateTime(StringView text) {
  return text.empty() ? TDateTime() : ReadMoment(text).Utc();
}

String TYAMLDateUtils::LocalDateToISO8601Str(TDateTime local) {
  if (local.Days == 0) return {};
  const int64_t minutes = (DateTimeToMilliSeconds(local) - DateTimeToMilliSeconds(LocalToUtc(local))) / MSecsPerMinute;
  if (minutes == 0) return ClockText(local);
  return Format(u"%s%s%.2d:%.2d", ClockText(local), minutes < 0 ? u'-' : u'+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
}

String TYAMLDateUtils::UTCDateToISO8601Str(TDateTime utc) { return utc.Days == 0 ? String() : ClockText(utc) + u"Z"; }

}  // namespace Norvik::Yaml
