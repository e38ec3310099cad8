/*
 * Writes a date and time by a pattern and reads one from text. `TDateTimeWriter` walks the pattern
 * and appends to `Text`; composite fields call `Write` again with a simpler pattern. Reading works
 * the other way: the `Take...` functions cut what they recognise off the front of the text and
 * fill `TDateTimeParts`. They check the shape, and `TryEncodeDateTime` checks the ranges at the
 * end.
 */
#include <algorithm>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

/// Whether the hour that `rest` follows has an AM/PM mark before the next hour.
bool HasHalfDayMark(StringView rest) {
  // `quote` holds the open quotation mark, or 0 outside quotes, so an "h" or "am/pm" within quoted
  // text does not count.
  for (char16_t quote = 0; !rest.empty(); rest.remove_prefix(1)) {
    const char16_t c = rest.front();
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'h' || c == u'H') {
      // The next hour field owns any mark behind it: in "hh - h am/pm" the first hour counts to 24
      // and the second to 12.
      return false;
    } else if (StartsWithText(rest, u"am/pm") || StartsWithText(rest, u"a/p") || StartsWithText(rest, u"ampm")) {
      return true;
    }
  }
  return false;
}

class TDateTimeWriter {
 public:
  // The parts are decoded once for all fields; the value itself is kept for the day of the week.
  explicit TDateTimeWriter(TDateTime value) : FValue(value), FParts(DecodeDateTime(value)) {}

  String Text;

  void Write(StringView pattern) {
    // Tells minutes from months. Separators, quoted text and AM/PM marks leave it alone, so the
    // "mm" in "hh:mm" still follows an "h".
    char16_t previousLetter = 0;
    while (!pattern.empty()) {
      const char16_t c = pattern.front();
      if (c == u'"' || c == u'\'') {
        // Without a closing quote, the rest of the pattern is taken as plain text; both `std::min`
        // calls keep the positions within it.
        const size_t end = std::min(pattern.find(c, 1), pattern.size());
        Text += pattern.substr(1, end - 1);
        pattern.remove_prefix(std::min(end + 1, pattern.size()));
      } else if (!IsAsciiLetter(c)) {
        Text += c == u'/' ? u'-' : c;
        pattern.remove_prefix(1);
      } else if (!WriteHalfDay(pattern)) {
        // Setting this bit turns an ASCII capital into its small letter and leaves small ones
        // unchanged. AM/PM marks had to be tried first, or their "m" would be written as a month.
        char16_t letter = c | 0x20;
        size_t count = 1;
        while (count < pattern.size() && (pattern[count] | 0x20) == letter) ++count;
        if (letter == u'm' && previousLetter == u'h') letter = u'n';
        // A run of letters that is no field is copied as it stands, in its own case. The rest of
        // the pattern goes along so that an hour can look ahead for its mark.
        if (!WriteField(letter, count, pattern.substr(count))) Text += pattern.substr(0, count);
        pattern.remove_prefix(count);
        // Remembers "n" for an "m" read as minutes, so in "hh:mm mm" the second "mm" is the month
        // again.
        previousLetter = letter;
      }
    }
  }

 private:
  void WriteNumber(int value, size_t digits) {
    const String number = IntToStr(value);
    // `digits` is a minimum: 7 with two digits is "07", while 123 with one digit stays "123".
    // Taking the smaller size keeps the unsigned subtraction from wrapping.
    Text.append(digits - std::min(digits, number.size()), u'0').append(number);
  }

  void WriteNumberOrName(int value, StringView name, size_t count) {
    if (count <= 2) return WriteNumber(value, count);
    Text += count == 3 ? name.substr(0, 3) : name;
  }

  bool WriteHalfDay(StringView& pattern) {
    const bool afternoon = FParts.Hour >= 12;
    if (StartsWithText(pattern, u"ampm")) {
      Text += afternoon ? u"PM" : u"AM";
      pattern.remove_prefix(4);
      return true;
    }
    const size_t length = StartsWithText(pattern, u"am/pm") ? 2 : StartsWithText(pattern, u"a/p") ? 1 : 0;
    if (length == 0) return false;
    // The mark is cut from the pattern itself, which keeps its letter case: the afternoon takes
    // "PM" from offset 3 of "AM/PM", or "p" from offset 2 of "a/p". "ampm" gives capitals
    // regardless.
    Text += pattern.substr(afternoon ? length + 1 : 0, length);
    pattern.remove_prefix(2 * length + 1);
    return true;
  }

  // Returns false for a letter that is no field. The nested `Write` calls end, because "c" leads
  // to "ddddd" and "tt", and those lead to patterns without composite fields.
  bool WriteField(char16_t letter, size_t count, StringView rest) {
    const size_t digits = std::min<size_t>(count, 2);
    switch (letter) {
      case u'y': count <= 2 ? WriteNumber(FParts.Year % 100, 2) : WriteNumber(FParts.Year, 4); break;
      case u'm': WriteNumberOrName(FParts.Month, MonthName(FParts.Month), count); break;
      case u'd':
        if (count <= 4) {
          WriteNumberOrName(FParts.Day, DayName(DayOfWeek(FValue)), count);
        } else {
          Write(count == 5 ? u"yyyy-mm-dd" : u"dddd, d mmmm yyyy");
        }
        break;
      // On the 12-hour clock 0 and 12 both become 12, and 13 becomes 1: (13 + 11) % 12 + 1.
      case u'h': WriteNumber(HasHalfDayMark(rest) ? (FParts.Hour + 11) % 12 + 1 : FParts.Hour, digits); break;
      case u'n': WriteNumber(FParts.Minute, digits); break;
      case u's': WriteNumber(FParts.Second, digits); break;
      case u'z': WriteNumber(FParts.MilliSecond, count == 1 ? 1 : 3); break;
      case u't': Write(count == 1 ? u"hh:nn" : u"hh:nn:ss"); break;
      // Milliseconds alone do not bring out the time, as "tt" would show them as 00:00:00.
      case u'c': Write(FParts.Hour || FParts.Minute || FParts.Second ? u"ddddd tt" : u"ddddd"); break;
      default: return false;
    }
    return true;
  }

  TDateTime FValue;
  TDateTimeParts FParts;
};

bool Take(StringView& text, StringView expected) {
  if (!StartsWithText(text, expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// Looks at the whole run of digits, so a run that is too long fails instead of being split:
// "20245" is no year. The callers allow at most four digits, which `StrToInt` can hold.
bool TakeNumber(StringView& text, int& number, size_t fewestDigits, size_t mostDigits) {
  const size_t length = std::ranges::find_if_not(text, IsDigit) - text.begin();
  if (length < fewestDigits || length > mostDigits) return false;
  number = StrToInt(text.substr(0, length));
  text.remove_prefix(length);
  return true;
}

bool TakeDate(StringView& text, TDateTimeParts& parts) {
  return TakeNumber(text, parts.Year, 4, 4) && Take(text, u"-") && TakeNumber(text, parts.Month, 1, 2) &&
         Take(text, u"-") && TakeNumber(text, parts.Day, 1, 2);
}

bool TakeTime(StringView& text, TDateTimeParts& parts) {
  if (!TakeNumber(text, parts.Hour, 1, 2) || !Take(text, u":") || !TakeNumber(text, parts.Minute, 1, 2)) return false;
  // Seconds may be missing, but a second colon must have digits after it.
  if (Take(text, u":") && !TakeNumber(text, parts.Second, 1, 2)) return false;
  if (Take(text, u".")) {
    // The weight falls from 100 through 10 and 1 to 0, so ".5" adds 500 and digits after the third
    // are read but add nothing: ".1239" is 123.
    for (int weight = 100; !text.empty() && IsDigit(text.front()); weight /= 10, text.remove_prefix(1)) {
      parts.MilliSecond += (text.front() - u'0') * weight;
    }
  }
  text = TrimmedView(text);
  if (const bool afternoon = Take(text, u"pm"); afternoon || Take(text, u"am")) {
    // With a mark, 12 stands for 0: 12 am becomes 0, 12 pm becomes 12 and 1 pm becomes 13. An hour
    // such as 15 with a mark is refused here; without one, the encoder checks it.
    if (parts.Hour > 12) return false;
    parts.Hour = parts.Hour % 12 + (afternoon ? 12 : 0);
  }
  return true;
}

}  // namespace

String FormatDateTime(StringView pattern, TDateTime value) {
  TDateTimeWriter writer(value);
  writer.Write(pattern.empty() ? u"c" : pattern);
  // `Text` is a member, which a plain return would copy.
  return std::move(writer.Text);
}

String DateToStr(TDateTime value) { return FormatDateTime(u"ddddd", value); }
String TimeToStr(TDateTime value) { return FormatDateTime(u"tt", value); }
String DateTimeToStr(TDateTime value) { return FormatDateTime(u"c", value); }

std::optional<TDateTime> TryStrToDateTime(StringView text) {
  text = TrimmedView(text);
  // The default parts are 1899-12-30 00:00, so a time without a date lands on day 0 and a date
  // without a time at midnight.
  TDateTimeParts parts;
  // A hyphen anywhere means that a date has to come first.
  if (Contains(text, u"-")) {
    if (!TakeDate(text, parts)) return std::nullopt;
    if (text.empty()) return TryEncodeDateTime(parts);
    if (!Take(text, u"T")) text = TrimmedView(text);
  }
  // Anything left over makes the whole text invalid.
  if (!TakeTime(text, parts) || !text.empty()) return std::nullopt;
  return TryEncodeDateTime(parts);
}

TDateTime StrToDateTime(StringView text) {
  const std::optional<TDateTime> value = TryStrToDateTime(text);
  if (!value) throw EConvertError(u"'" + text + u"' is not a valid date and time");
  return *value;
}

}  // namespace Norvik
