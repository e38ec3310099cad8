#include "Platform/Rtl/StringList.h"

#include <algorithm>

#include "Platform/Rtl/Exception.h"

namespace Norvik {
namespace {

void SkipBlanks(StringView& text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
}

/// Reads a quoted field, in which a doubled quote is one. An unclosed field runs to the end.
String TakeQuoted(StringView& text, char16_t quote) {
  String field;
  for (text.remove_prefix(1); !text.empty(); text.remove_prefix(1)) {
    if (text.front() == quote) {
      text.remove_prefix(1);
      if (!text.starts_with(quote)) break;
    }
    field += text.front();
  }
  return field;
}

String TakePlain(StringView& text, char16_t delimiter) {
  String field(text.begin(), std::ranges::find_if(text, [&](char16_t c) { return c <= u' ' || c == delimiter; }));
  text.remove_prefix(field.size());
  return field;
}

}  // namespace

const String& TStringList::operator[](int index) const { return FLines[CheckedIndex(index, FLines.size())]; }

int TStringList::Add(StringView line) {
  const int index = FSorted ? SortedPosition(line) : Count();
  if (index < Count() && Compare(FLines[index], line) == 0) {
    if (Duplicates == TDuplicates::Ignore) return index;
    if (Duplicates == TDuplicates::Error) throw EListError(u"String list does not allow duplicates");
  }
  FLines.insert(FLines.begin() + index, String(line));
  return index;
}

TStringList TStringList::CreateSorted() {
  TStringList list;
  list.SetSorted(true);
  return list;
}

void TStringList::EnsureInList(StringView line) {
  if (!Contains(line)) Add(line);
}

void TStringList::AddStrings(const TStringList& other) {
  if (&other == this) return AddStrings(TStringList(other));
  for (const String& line : other) Add(line);
}

void TStringList::Insert(int index, StringView line) {
  RequireUnsorted();
  FLines.insert(FLines.begin() + CheckedIndex(index, FLines.size() + 1), String(line));
}

void TStringList::Put(int index, StringView line) {
  RequireUnsorted();
  FLines[CheckedIndex(index, FLines.size())] = line;
}

void TStringList::Move(int from, int to) {
  RequireUnsorted();
  CheckedIndex(to, FLines.size());
  const String line = (*this)[from];
  Delete(from);
  Insert(to, line);
}

void TStringList::Exchange(int first, int second) {
  RequireUnsorted();
  std::swap(FLines[CheckedIndex(first, FLines.size())], FLines[CheckedIndex(second, FLines.size())]);
}

void TStringList::Delete(int index) { FLines.erase(FLines.begin() + CheckedIndex(index, FLines.size())); }

int TStringList::IndexOf(StringView line) const {
  for (int i = FSorted ? SortedPosition(line) : 0; i < Count(); ++i) {
    if (Compare(FLines[i], line) == 0) return i;
    if (FSorted) break;
  }
  return -1;
}

void TStringList::Sort() {
  std::ranges::stable_sort(FLines, [this](StringView left, StringView right) { return Compare(left, right) < 0; });
}

void TStringList::SetSorted(bool sorted) {
  if (sorted) Sort();
  FSorted = sorted;
}

String TStringList::GetText() const {
  String text;
  for (const String& line : FLines) text.append(line).append(LineBreak);
  return text;
}

void TStringList::SetText(StringView text) {
  const std::vector<String> lines = SplitLines(text);
  Clear();
  for (const String& line : lines) Add(line);
}

String TStringList::GetDelimitedText(char16_t delimiter, char16_t quote) const {
  const auto isSpecial = [&](char16_t c) { return c <= u' ' || c == delimiter || c == quote; };
  std::vector<String> fields;
  for (const String& line : FLines) {
    const bool needsQuotes = std::ranges::any_of(line, isSpecial) || (line.empty() && Count() == 1);
    fields.push_back(needsQuotes ? QuotedStr(line, quote) : line);
  }
  return Join(fields, StringView(&delimiter, 1));
}

void TStringList::SetDelimitedText(StringView text, char16_t delimiter, char16_t quote) {
  TStringList fields;
  for (SkipBlanks(text); !text.empty();) {
    fields.Add(text.starts_with(quote) ? TakeQuoted(text, quote) : TakePlain(text, delimiter));
    SkipBlanks(text);
    if (text.starts_with(delimiter)) {
      text.remove_prefix(1);
      if (text.empty()) fields.Add(u"");
      SkipBlanks(text);
    }
  }
  Clear();
  AddStrings(fields);
}

String TStringList::NameAt(int index) const {
  const String& line = (*this)[index];
  const size_t separator = line.find(NameValueSeparator);
  return separator == String::npos ? String() : line.substr(0, separator);
}

String TStringList::ValueAt(int index) const {
  const String& line = (*this)[index];
  const size_t separator = line.find(NameValueSeparator);
  return separator == String::npos ? String() : line.substr(separator + 1);
}

int TStringList::IndexOfName(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    const StringView line = FLines[i];
    if (line.find(NameValueSeparator) == name.size() && Compare(line.substr(0, name.size()), name) == 0) return i;
  }
  return -1;
}

String TStringList::GetValue(StringView name) const {
  const int index = IndexOfName(name);
  return index < 0 ? String() : ValueAt(index);
}

void TStringList::SetValue(StringView name, StringView value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index >= 0) {
    FLines[index] = String(name) + NameValueSeparator + value;
  } else {
    Add(String(name) + NameValueSeparator + value);
  }
}

int TStringList::Compare(StringView left, StringView right) const {
  return CaseSensitive ? left.compare(right) : FCompareText(left, right);
}

int TStringList::SortedPosition(StringView line) const {
  const auto isBefore = [&](StringView each) { return Compare(each, line) < 0; };
  return static_cast<int>(std::ranges::partition_point(FLines, isBefore) - FLines.begin());
}

void TStringList::RequireUnsorted() const {
  if (FSorted) throw EListError(u"Operation not allowed on sorted list");
}

}  // namespace Norvik
