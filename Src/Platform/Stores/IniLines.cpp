#include "Platform/Stores/IniLines.h"

#include <algorithm>

#include "Platform/Stores/IniNames.h"

namespace Norvik::Os {
namespace {

TIniLine TakeLine(StringView& text) {
  TIniLine line{.Text = text.substr(0, text.find_first_of(LineBreak))};
  text.remove_prefix(line.Text.size());
  line.LineEnd = text.substr(0, text.starts_with(LineBreak) ? 2 : 1);
  text.remove_prefix(line.LineEnd.size());
  return line;
}

std::optional<StringView> HeaderName(StringView content, THeaderTail tail) {
  if (!content.starts_with(u'[')) return std::nullopt;
  const size_t close = content.ends_with(u']') && tail == THeaderTail::Refuse ? content.size() - 1 : content.find(u']');
  if (close == StringView::npos || (tail == THeaderTail::Refuse && close + 1 < content.size())) return std::nullopt;
  return TrimmedView(content.substr(1, close - 1));
}

}  // namespace

std::vector<TIniSection> ParseIni(StringView text, THeaderTail tail) {
  std::vector<TIniSection> sections;
  while (!text.empty()) {
    TIniLine line = TakeLine(text);
    const StringView content = TrimmedView(line.Text);
    if (const std::optional<StringView> name = HeaderName(content, tail)) {
      line.Name = *name;
      sections.push_back({line});
    } else if (!sections.empty() && !content.empty() && !content.starts_with(u';')) {
      const size_t equals = content.find(u'=');
      line.Name = TrimmedView(content.substr(0, equals));
      if (equals != StringView::npos) line.Value = TrimmedView(content.substr(equals + 1));
      sections.back().Keys.push_back(line);
    }
  }
  return sections;
}

bool IsWritableIniEntry(StringView section, StringView key, StringView value, THeaderTail tail) {
  const auto hasBreak = [](StringView text) { return text.find_first_of(LineBreak) != StringView::npos; };
  if (std::ranges::any_of(std::initializer_list<StringView>{section, key, value}, hasBreak)) return false;
  const String text = u"[" + section + u"]\n" + key + u"=" + value;
  const std::vector<TIniSection> parsed = ParseIni(text, tail);
  return parsed.size() == 1 && parsed[0].Header.Name == TrimmedView(section) && parsed[0].Keys.size() == 1 &&
         parsed[0].Keys[0].Name == TrimmedView(key);
}

std::vector<String> SectionEntries(StringView text, StringView section) {
  std::vector<String> entries;
  const std::vector<TIniSection> sections = ParseIni(text, THeaderTail::Ignore);
  const auto found =
      std::ranges::find_if(sections, [&](const TIniSection& each) { return SameText(each.Header.Name, section); });
  if (found == sections.end()) return entries;
  TIniNameIndex names(TIniNameIndex::TCase::Ignore);
  for (const TIniLine& key : found->Keys) {
    if (!names.Add(key.Name, entries.size()).second) continue;
    entries.push_back(key.Value ? key.Name + u"=" + Unquoted(*key.Value) : String(key.Name));
  }
  return entries;
}

StringView Unquoted(StringView value) {
  const bool isQuoted = value.size() >= 2 && value.front() == value.back() && (value[0] == u'"' || value[0] == u'\'');
  return isQuoted ? value.substr(1, value.size() - 2) : value;
}

String IniValueFor(StringView value) {
  return Unquoted(TrimmedView(value)) == value ? String(value) : u"\"" + value + u"\"";
}

}  // namespace Norvik::Os
