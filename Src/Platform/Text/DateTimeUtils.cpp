#include "Platform/Text/DateTimeUtils.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

struct TFields {
  std::optional<int> Year, Month, Day, Hour, Minute, Second;
};

struct TNumberToken {
  StringView Token;
  std::optional<int> TFields::*Field;
  int Min, Max;
  size_t MinLength, MaxLength;
};

constexpr TNumberToken NumberTokens[] = {
    {u"hh", &TFields::Hour, 0, 23, 2, 2},     {u"h", &TFields::Hour, 0, 23, 1, 2},
    {u"nn", &TFields::Minute, 0, 59, 2, 2},   {u"n", &TFields::Minute, 0, 59, 1, 2},
    {u"ss", &TFields::Second, 0, 59, 2, 2},   {u"s", &TFields::Second, 0, 59, 1, 2},
    {u"MM", &TFields::Month, 1, 12, 2, 2},    {u"M", &TFields::Month, 1, 12, 1, 2},
    {u"dd", &TFields::Day, 1, 31, 2, 2},      {u"d", &TFields::Day, 1, 31, 1, 2},
    {u"yyyy", &TFields::Year, 0, 9999, 4, 4}, {u"yyyyy", &TFields::Year, 0, 9999, 4, 4},
    {u"yy", &TFields::Year, 0, 99, 2, 2},     {u"y", &TFields::Year, 0, 9, 1, 1}};

constexpr StringView UnsupportedTokens[] = {u"MMMM", u"MMM", u"dddd", u"ddd", u"yyy"};

/// The year whose last digits are `digits`; `span` is 10 for one digit and 100 for two.
int FullYear(int digits, int span, int pivotYear) {
  const int thisYear = DecodeDateTime(Now()).Year;
  const int year = thisYear / span * span + digits;
  if (pivotYear >= 0 && pivotYear <= 99) pivotYear += thisYear;
  return pivotYear < year ? year - 100 : year;
}

bool ReadToken(StringView& text, StringView token, int pivotYear, TFields& fields) {
  const auto number = std::ranges::find(NumberTokens, token, &TNumberToken::Token);
  if (number == std::end(NumberTokens)) {
    if (std::ranges::count(UnsupportedTokens, token) > 0 || !text.starts_with(token)) return false;
    text.remove_prefix(token.size());
    return true;
  }
  const bool monthIsKnown = number->Field == &TFields::Day && fields.Year && fields.Month;
  const int max = monthIsKnown ? DaysInMonth(*fields.Year, *fields.Month) : number->Max;
  std::optional<int>& value = fields.*number->Field;
  value = TDateTimeUtils::ReadDigitString(text, number->Min, max, number->MinLength, number->MaxLength);
  if (value && (token == u"yy" || token == u"y")) value = FullYear(*value, max + 1, pivotYear);
  return value.has_value();
}

int NumberOf(const TMatch& match, int group) { return StrToInt(match.Group(group)->Value); }

}  // namespace

std::optional<TDateTime> TDateTimeUtils::TryStrToDateExact(StringView text, StringView format, int pivotYear) {
  TFields fields;
  for (const String& token : TokenizeFormat(format)) {
    if (!ReadToken(text, token, pivotYear, fields)) return std::nullopt;
  }
  if (!text.empty() || !fields.Year || !fields.Month || !fields.Day) return std::nullopt;
  // A part of the time counts only together with the larger ones.
  if (!fields.Hour) fields.Minute.reset();
  if (!fields.Minute) fields.Second.reset();
  return TryEncodeDateTime({*fields.Year, *fields.Month, *fields.Day, fields.Hour.value_or(0),
                            fields.Minute.value_or(0), fields.Second.value_or(0)});
}

std::vector<String> TDateTimeUtils::TokenizeFormat(StringView format) {
  constexpr StringView Letters = u"Mdhnsy";
  std::vector<String> tokens;
  while (!format.empty()) {
    const bool isLetter = Letters.find(format[0]) != StringView::npos;
    tokens.emplace_back(
        format.substr(0, isLetter ? format.find_first_not_of(format[0]) : format.find_first_of(Letters)));
    format.remove_prefix(tokens.back().size());
  }
  return tokens;
}

std::optional<int> TDateTimeUtils::ReadDigitString(StringView& text, int min, int max, size_t minLength,
                                                   size_t maxLength) {
  std::optional<int> best;
  size_t bestLength = 0;
  int64_t value = 0;
  for (size_t length = 1; length <= std::min(maxLength, text.size()) && IsDigit(text[length - 1]); ++length) {
    value = value * 10 + (text[length - 1] - u'0');
    if (value > max) break;
    if (length < minLength || value < min) continue;
    best = static_cast<int>(value);
    bestLength = length;
  }
  text.remove_prefix(bestLength);
  return best;
}

String TDateTimeUtils::DateToISO8601(TDateTime value, TTimeZone zone) {
  const String clock = FormatDateTime(u"yyyy-mm-dd'T'hh:nn:ss.zzz", value);
  const TDateTime utc = zone == TTimeZone::Utc ? value : LocalToUtc(value);
  const int64_t minutes = (DateTimeToMilliSeconds(value) - DateTimeToMilliSeconds(utc)) / 60'000;
  if (minutes == 0) return clock + u'Z';
  return Format(u"%s%s%.02d:%.02d", clock, minutes > 0 ? u"+" : u"-", std::abs(minutes) / 60, std::abs(minutes) % 60);
}

TDateTime StrUTCDateToDateTime(StringView text) {
  const TMatch match = RegEx::Match(text, uR"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{1,3})\d*\+\d+:\d+)");
  if (!match.Success) return {};
  const auto part = [&](int group) { return NumberOf(match, group); };
  return EncodeDateTime({part(1), part(2), part(3), part(4), part(5), part(6), part(7)});
}

int64_t StrUTCTimeToTime(StringView text) {
  const TMatch match = RegEx::Match(text, uR"((\d{2}):(\d{2}):(\d{2})\.(\d{1,3}))");
  if (!match.Success) return 0;
  return ((NumberOf(match, 1) * 60 + NumberOf(match, 2)) * 60 + NumberOf(match, 3)) * 1000 + NumberOf(match, 4);
}

}  // namespace Norvik
