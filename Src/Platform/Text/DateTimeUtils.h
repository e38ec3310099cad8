#pragma once

// Dates and times in layouts that are given from outside.

#include "Platform/Rtl/DateTime.h"

namespace Norvik {

enum class TTimeZone { Local, Utc };

class TDateTimeUtils {
 public:
  /// Reads all of `text` against a format of y, yy, yyyy, M, MM, d, dd, h, hh, n, nn, s, ss and literal text, which
  /// must give a year, a month and a day. A short year after the pivot lies a century earlier; a pivot from 0 to 99
  /// counts from this year.
  static std::optional<TDateTime> TryStrToDateExact(StringView text, StringView format, int pivotYear = 50);
  /// Runs of one format letter, and the runs of other characters between them.
  static std::vector<String> TokenizeFormat(StringView format);
  /// Takes the longest number within both ranges from the start of `text`.
  static std::optional<int> ReadDigitString(StringView& text, int min, int max, size_t minLength, size_t maxLength);

  static TDateTime UtcNow() { return NowUtc(); }
  static TDateTime UtcToday() { return DateOf(NowUtc()); }
  /// Writes the clock time as it is, followed by "Z" or by the offset of the local zone at that time.
  static String DateToISO8601(TDateTime value, TTimeZone zone = TTimeZone::Utc);
};

// In these two stamps the first three digits of the fraction are a number of milliseconds, so ".5" is 5.

/// The clock time of a "yyyy-mm-ddThh:nn:ss.fff+hh:nn" anywhere in `text`, else day 0.
TDateTime StrUTCDateToDateTime(StringView text);
/// The milliseconds since midnight of an "hh:nn:ss.fff" anywhere in `text`, else 0.
int64_t StrUTCTimeToTime(StringView text);

}  // namespace Norvik
