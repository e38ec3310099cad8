#include "Platform/Text/StringUtils.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

constexpr size_t None = StringView::npos;

void Require(bool condition, StringView complaint) {
  if (!condition) throw Exception(complaint);
}

size_t OffsetOf(int position) { return std::max(position, 1) - 1; }
int PositionOf(size_t offset) { return offset == None ? 0 : static_cast<int>(offset) + 1; }
StringView WithoutLast(StringView text) { return text.substr(0, text.size() - 1); }

/// An empty part occurs nowhere.
size_t Find(StringView text, StringView part, size_t from, TLetterCase letterCase = TLetterCase::Exact) {
  if (part.empty() || from > text.size()) return None;
  return letterCase == TLetterCase::Exact ? text.find(part, from) : FindText(text, part, from);
}

/// Occurrences may overlap, and there is no occurrence 0.
template <class Part>
size_t FindOccurrence(StringView text, Part part, unsigned occurrence) {
  if (occurrence == 0) return None;
  size_t found = text.find(part);
  while (found != None && --occurrence > 0) found = text.find(part, found + 1);
  return found;
}

String TextBefore(StringView text, size_t offset) { return offset == None ? String() : String(text.substr(0, offset)); }
String TextAfter(StringView text, size_t offset) { return offset == None ? String() : String(text.substr(offset + 1)); }

String Between(StringView text, StringView before, StringView after, int beforeOccurrence, int afterOccurrence) {
  if (beforeOccurrence > 0) {
    const size_t found = FindOccurrence(text, before, beforeOccurrence);
    if (found == None) return {};
    text.remove_prefix(found + before.size());
  } else if (text.starts_with(before)) {
    return {};
  }
  return TextBefore(text, FindOccurrence(text, after, afterOccurrence));
}

std::vector<String> LinesOf(StringView text) {
  std::vector<String> lines = SplitLines(text);
  if (text.empty() || text.ends_with(LineBreak)) lines.emplace_back();
  return lines;
}

String Quoted(StringView text, char16_t quote, TQuoteWhen when) {
  String stripped = StripQuotes(text);
  return when == TQuoteWhen::Always || Contains(stripped, u" ") ? quote + stripped + quote : stripped;
}

}  // namespace

void SplitStr(StringView text, const std::function<void(const String&)>& take) {
  for (const String& line : LinesOf(text)) take(line);
}

void SplitStr(StringView text, const std::function<void(const String&, bool)>& take) {
  const std::vector<String> lines = LinesOf(text);
  for (const String& line : lines) take(line, &line == &lines.back());
}

void SplitStr(StringView text, const std::function<void(const String&, int, int)>& take) {
  if (text.empty()) return take({}, 0, 0);
  const int count = StrCountSubStr(text, LineBreak) + 1;
  int index = 0;
  for (const String& line : LinesOf(text)) take(line, ++index, count);
}

int StrCountSubStr(StringView text, StringView part) {
  int count = 0;
  for (size_t found = Find(text, part, 0); found != None; found = Find(text, part, found + part.size())) ++count;
  return count;
}

int StrOccurencesChar(StringView text, char16_t c) { return static_cast<int>(std::ranges::count(text, c)); }

String StrBeforeChar(StringView text, char16_t c, unsigned occurrence) {
  Require(occurrence > 0, u"Occurance for StrBefore can not be less than 1");
  Require(c != 0, u"Before for StrBefore can not be blank");
  return TextBefore(text, FindOccurrence(WithoutLast(text), c, occurrence));
}

String StrAfterChar(StringView text, char16_t c, unsigned occurrence) {
  Require(occurrence > 0, u"Occurance for StrAfter can not be less than 1");
  Require(c != 0, u"After for StrAfter can not be blank");
  return TextAfter(text, FindOccurrence(text, c, occurrence));
}

String StrBeforeLastChar(StringView text, char16_t c) { return TextBefore(text, WithoutLast(text).rfind(c)); }

String StrAfterLastChar(StringView text, char16_t c) { return TextAfter(text, WithoutLast(text).rfind(c)); }

int StrPosChar(StringView text, char16_t c, unsigned occurrence) {
  Require(occurrence > 0, u"Occurance for StrOccurancePos can not be less than 1");
  Require(c != 0, u"Char for StrOccurance can not be blank");
  const size_t found = FindOccurrence(text, c, occurrence);
  return found == None ? -1 : PositionOf(found + 1);
}

String StrBetweenChar(StringView text, char16_t before, int beforeOccurrence, char16_t after, int afterOccurrence) {
  Require(beforeOccurrence >= 0, u"BeforeOccurance for StrBetweenChar can not be less than 0");
  Require(before != 0, u"Before for StrBetweenChar can not be blank");
  Require(afterOccurrence >= 0, u"AfterOccurance for StrBetweenChar can not be less than 0");
  Require(after != 0, u"After for StrBetweenChar can not be blank");
  return Between(text, {&before, 1}, {&after, 1}, beforeOccurrence, afterOccurrence);
}

String StrBetween(StringView text, StringView before, StringView after, int beforeOccurrence, int afterOccurrence) {
  Require(beforeOccurrence >= 0, u"BeforeOccurance for StrBetween can not be less than 0");
  Require(!before.empty(), u"Before for StrBetween can not be blank");
  Require(afterOccurrence >= 0, u"AfterOccurance for StrBetween can not be less than 0");
  Require(!after.empty(), u"After for StrBetween can not be blank");
  return Between(text, before, after, beforeOccurrence, afterOccurrence);
}

String StrBetween(StringView text, StringView before, StringView after, TLetterCase letterCase) {
  const size_t found = Find(text, before, 0, letterCase);
  if (found == None) return {};
  text.remove_prefix(found + before.size());
  return TextBefore(text, Find(text, after, 0, letterCase));
}

int FastPos(StringView text, StringView part, int start) { return PositionOf(Find(text, part, OffsetOf(start))); }

int FastPosNoCase(StringView text, StringView part, int start) {
  return PositionOf(Find(text, part, OffsetOf(start), TLetterCase::Ignore));
}

int FastPosBack(StringView text, StringView part, int start) {
  const int position = part.empty() ? 0 : PositionOf(text.rfind(part));
  return position >= start ? position : 0;
}

int SmartPos(StringView part, StringView text, TLetterCase letterCase, int start, TSearchDirection direction) {
  if (direction == TSearchDirection::Forward) return PositionOf(Find(text, part, OffsetOf(start), letterCase));
  if (letterCase == TLetterCase::Exact) return FastPosBack(text, part, start);
  return FastPosBack(AnsiUpperCase(text), AnsiUpperCase(part), start);
}

int FastCharPos3(StringView text, char16_t first, char16_t second, char16_t third, int start) {
  return PositionOf(text.find_first_of(String{first, second, third}, OffsetOf(start)));
}

String StrEnsureLast(StringView text, StringView suffix) {
  return EndsWithText(text, suffix) ? String(text) : text + suffix;
}

String StrEnsureLastIsnt(StringView text, StringView suffix) {
  if (EndsWithText(text, suffix)) text.remove_suffix(suffix.size());
  return String(text);
}

String StrEnsureFirst(StringView text, StringView prefix) {
  return StartsWithText(text, prefix) ? String(text) : prefix + text;
}

void EnsureLastChar(String& text, char16_t c) {
  if (!text.empty() && text.back() != c) text += c;
}

void EnsureFirstChar(String& text, char16_t c) {
  if (!text.empty() && text.front() != c) text.insert(0, 1, c);
}

void EnsureLastCharNot(String& text, char16_t c) { text.erase(text.find_last_not_of(c) + 1); }

void EnsureFirstCharNot(String& text, char16_t c) {
  text.erase(0, std::min(text.find_first_not_of(c), text.size() - 1));
}

void FastReplaceChar(String& text, char16_t from, char16_t to) { std::ranges::replace(text, from, to); }

String FastReplace(StringView text, StringView part, StringView replacement, TLetterCase letterCase) {
  return letterCase == TLetterCase::Exact ? ReplaceAll(text, part, replacement) : ReplaceText(text, part, replacement);
}

String SuperFastStringReplace(StringView text, StringView part, StringView replacement, TReplaceExtent extent,
                              TLetterCase letterCase) {
  if (extent == TReplaceExtent::All) return FastReplace(text, part, replacement, letterCase);
  String result(text);
  if (const size_t found = Find(text, part, 0, letterCase); found != None)
    result.replace(found, part.size(), replacement);
  return result;
}

void ReplaceNoCase(String& text, StringView part, StringView replacement, int startIndex, int count) {
  if (count == 0) return;
  if (startIndex < 0) throw ERangeError(u"Parameter StartIndex cannot be a negative value");
  if (count < 0) throw ERangeError(u"Parameter Count cannot be a negative value");
  if (count > std::ssize(text) - startIndex) {
    throw ERangeError(Format(u"Input buffer exceeded for StartIndex = %d, Count = %d", startIndex, count));
  }
  text.replace(startIndex, count, ReplaceText(StringView(text).substr(startIndex, count), part, replacement));
}

String FastTagReplace(StringView text, StringView startTag, StringView endTag,
                      const std::function<void(String&)>& edit) {
  Assert(edit != nullptr);
  String result;
  for (size_t start; (start = Find(text, startTag, 0)) != None;) {
    const size_t inner = start + startTag.size();
    const size_t end = Find(text, endTag, inner);
    if (end == None) break;
    String content(text.substr(inner, end - inner));
    edit(content);
    result.append(text.substr(0, start)).append(content);
    text.remove_prefix(end + endTag.size());
  }
  return std::move(result) + text;
}

String SplitLongString(String& text, char16_t c, int maxLength) {
  String head = text.substr(0, std::max(maxLength, 0));
  if (const size_t last = head.rfind(c); last != None) head.resize(last + 1);
  text.erase(0, head.size());
  return head;
}

String SpaceString(int count) { return String(std::max(count, 0), u' '); }

String PadString(StringView text, int length, TPadSide side, char16_t c) {
  const String padding(std::max<std::ptrdiff_t>(length - std::ssize(text), 0), c);
  return side == TPadSide::Left ? padding + text : text + padding;
}

String StripQuotes(StringView text) {
  const bool isQuoted = text.size() >= 3 && text.front() == text.back() && (text[0] == u'"' || text[0] == u'\'');
  return String(isQuoted ? text.substr(1, text.size() - 2) : text);
}

String QuoteString(StringView text, TQuoteWhen when) { return Quoted(text, u'\'', when); }

String DoubleQuoteString(StringView text, TQuoteWhen when) { return Quoted(text, u'"', when); }

bool DoesStringHaveWhitespace(StringView text) { return text.find_first_of(u"\t\n\r ") != None; }

bool IsStringMultiline(StringView text) { return Contains(WithoutLast(text), u"\n"); }

bool StrIsBool(StringView text) { return TryStrToBool(text).has_value(); }

bool StrIsFloat(StringView text) { return TryStrToFloat(text).has_value(); }

bool StrIsInt(StringView text) { return TryStrToInt(text).has_value(); }

}  // namespace Norvik
