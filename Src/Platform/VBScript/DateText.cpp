#include "Platform/VBScript/DateText.h"

#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::VBScript {
namespace {

/// Takes the time from the end of `text`. False when there is none.
bool TakeTime(String& text, TDateTimeParts& parts) {
  static const TRegularExpression pattern(
      uR"((?:^|\s|(?<=\d)T)(\d\d?)(?=:|\s*[ap]m?$)(?::(\d\d?)(?::(\d\d?))?)?\s*([ap]m?)?$)", {RegExOption::IgnoreCase});
  const TMatch match = pattern.Match(text);
  if (!match.Success) return false;
  const auto field = [&](int group) { return TryStrToInt(match.Group(group)->Value).value_or(0); };
  parts.Hour = field(1);
  parts.Minute = field(2);
  parts.Second = field(3);
  if (const String& half = match.Group(4)->Value; !half.empty() && parts.Hour <= 12) {
    parts.Hour = parts.Hour % 12 + (StartsWithText(half, u"p") ? 12 : 0);
  }
  text.resize(match.Index - 1);
  return true;
}

/// The number from 1 to `count` whose name is `word`, in full or by its first three letters; otherwise 0.
int FindName(StringView word, StringView (*nameOf)(int), int count) {
  for (; count > 0; --count) {
    if (SameText(word, nameOf(count)) || SameText(word, nameOf(count).substr(0, 3))) break;
  }
  return count;
}

bool ReadDate(String text, TDateTimeParts& parts) {
  std::ranges::replace_if(
      text, [](char16_t c) { return c == u'/' || c == u'-' || c == u','; }, u' ');
  std::vector<int> numbers;
  int namedMonth = 0;
  for (const String& word : SplitAt(text, u' ')) {
    if (word.empty() || FindName(word, DayName, 7)) continue;
    if (word.size() <= 4 && std::ranges::all_of(word, IsDigit)) {
      numbers.push_back(StrToInt(word));
    } else if (namedMonth || !(namedMonth = FindName(word, MonthName, 12))) {
      return false;
    }
  }

  // The year is what can be no day, or else the last of three fields. Without one it is this year.
  const size_t fields = numbers.size() + (namedMonth != 0);
  if (fields < 2 || fields > 3) return false;
  parts.Year = DecodeDateTime(Now()).Year;
  if (numbers.front() > 31 || numbers.back() > 31 || fields == 3) {
    const auto year = numbers.front() > 31 ? numbers.begin() : numbers.end() - 1;
    parts.Year = FullYear(*year);
    numbers.erase(year);
  }
  if (namedMonth) numbers.insert(numbers.begin(), namedMonth);
  parts.Month = numbers[0];
  parts.Day = numbers.size() > 1 ? numbers[1] : 1;
  return true;
}

}  // namespace

std::optional<TDateTime> TryTextToDate(StringView text) {
  String rest = Trim(text);
  if (rest.empty()) return std::nullopt;
  TDateTimeParts parts;
  const bool isOnlyTime = TakeTime(rest, parts) && rest.empty();
  return isOnlyTime || ReadDate(rest, parts) ? TryEncodeDateTime(parts) : std::nullopt;
}

}  // namespace Norvik::VBScript
