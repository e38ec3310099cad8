#include "Platform/Stores/RegistryFile.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Os {
namespace {

using enum TRegistryType;

constexpr std::pair<TRegistryType, StringView> TypeNames[] = {
    {PlainString, u"string"}, {ExpandString, u"expand"}, {MultiString, u"multi"}, {DWord, u"dword"}};

std::vector<String> KeySegments(StringView path) {
  std::vector<String> segments = SplitAt(path, u'\\');
  std::erase(segments, u"");
  return segments;
}

String PlainKeyPath(StringView path) { return Join(KeySegments(path), u"\\"); }

/// Text in double quotes, which it doubles. A control character stands outside them, as "#" and its code.
String ToLiteral(StringView text) {
  String literal;
  const auto isControl = [](char16_t c) { return c < u' '; };
  do {
    const size_t plain = std::ranges::find_if(text, isControl) - text.begin();
    if (plain > 0 || text.empty()) literal += QuotedStr(text.substr(0, plain), u'"');
    if (plain < text.size()) literal += u"#" + IntToStr(text[plain]);
    text.remove_prefix(std::min(plain + 1, text.size()));
  } while (!text.empty());
  return literal;
}

/// Takes the literal that `rest` starts with, and the blanks after it.
std::optional<String> TakeLiteral(StringView& rest) {
  std::optional<String> text;
  while (rest.starts_with(u'"') || rest.starts_with(u'#')) {
    const bool isCode = rest.front() == u'#';
    size_t end = isCode ? std::min(rest.find_first_not_of(u"0123456789", 1), rest.size()) : rest.find(u'"', 1);
    if (end == StringView::npos) return std::nullopt;
    String piece(rest.substr(1, end - 1));
    if (isCode) {
      const std::optional<int32_t> code = TryStrToInt(piece);
      if (!code || *code > 0xFFFF) return std::nullopt;
      piece.assign(1, static_cast<char16_t>(*code));
    } else if (rest.substr(++end).starts_with(u'"')) {
      piece += u'"';
    }
    if (!text) text.emplace();
    *text += piece;
    rest.remove_prefix(end);
  }
  rest = TrimmedView(rest);
  return text;
}

std::optional<String> WholeLiteral(StringView text) {
  std::optional<String> value = TakeLiteral(text);
  return text.empty() ? value : std::nullopt;
}

std::optional<String> ParseKeyLine(StringView line) {
  if (!line.starts_with(u'[') || !line.ends_with(u']')) return std::nullopt;
  const StringView inner = TrimmedView(line.substr(1, line.size() - 2));
  return WholeLiteral(inner).value_or(String(inner));
}

std::optional<TRegistryValue> ParseValue(StringView text) {
  for (const auto& [type, name] : TypeNames) {
    if (!StartsWithText(text, name)) continue;
    const StringView data = TrimmedView(text.substr(name.size()));
    if (type == DWord) {
      const std::optional<int64_t> number = TryStrToInt64(data);
      if (number && *number >= INT32_MIN && *number <= UINT32_MAX)
        return TRegistryValue(static_cast<uint32_t>(*number));
    } else if (const std::optional<String> literal = WholeLiteral(data)) {
      return TRegistryValue(*literal, type);
    }
  }
  return std::nullopt;
}

bool ReadValueLine(StringView line, TRegistryFile::TKey& key) {
  const std::optional<String> name = TakeLiteral(line);
  if (!name || !line.starts_with(u'=')) return false;
  const std::optional<TRegistryValue> value = ParseValue(TrimmedView(line.substr(1)));
  if (value) key.Values.insert_or_assign(*name, *value);
  return value.has_value();
}

String ValueLine(StringView name, const TRegistryValue& value) {
  const StringView type = std::ranges::find(TypeNames, value.Type, [](const auto& row) { return row.first; })->second;
  return ToLiteral(name) + u" = " + type + u" " +
         (value.Type == DWord ? UIntToStr(value.Number) : ToLiteral(value.Text));
}

}  // namespace

TRegistryFile::TRegistryFile(StringView text) {
  TKey* key = &ForceKey(u"");
  // The values below a broken heading belong to no key that we know.
  bool isInKey = true;
  for (const String& rawLine : SplitLines(text)) {
    const StringView line = TrimmedView(rawLine);
    const std::optional<String> path = ParseKeyLine(line);
    if (line.starts_with(u'[')) isInKey = path.has_value();
    if (path) {
      key = &ForceKey(*path);
    } else if (!line.empty() && !(isInKey && ReadValueLine(line, *key))) {
      key->OtherLines.push_back(rawLine);
    }
  }
}

String TRegistryFile::ToText() const {
  String text;
  for (const auto& [path, key] : FKeys) {
    if (!path.empty()) text += (text.empty() ? u"" : LineBreak) + u"[" + ToLiteral(path) + u"]" + LineBreak;
    for (const auto& [name, value] : key.Values) text += ValueLine(name, value) + LineBreak;
    for (const String& line : key.OtherLines) text += line + LineBreak;
  }
  return text;
}

const TRegistryFile::TKey* TRegistryFile::FindKey(StringView path) const {
  return FindValue(FKeys, PlainKeyPath(path));
}

TRegistryFile::TKey& TRegistryFile::ForceKey(StringView path) {
  auto key = FKeys.begin();
  for (const String& segment : KeySegments(path)) {
    key = FKeys.try_emplace(key->first.empty() ? segment : key->first + u"\\" + segment).first;
  }
  return key->second;
}

std::vector<String> TRegistryFile::SubKeyNames(StringView path) const {
  String prefix = PlainKeyPath(path);
  if (!prefix.empty()) prefix += u'\\';
  std::vector<String> names;
  for (auto key = FKeys.upper_bound(prefix); key != FKeys.end() && StartsWithText(key->first, prefix); ++key) {
    if (key->first.find(u'\\', prefix.size()) == String::npos) names.push_back(key->first.substr(prefix.size()));
  }
  return names;
}

bool TRegistryFile::DeleteKey(StringView path) {
  const String plain = PlainKeyPath(path);
  if (plain.empty() || FKeys.erase(plain) == 0) return false;
  std::erase_if(FKeys, [prefix = plain + u"\\"](const auto& key) { return StartsWithText(key.first, prefix); });
  return true;
}

}  // namespace Norvik::Os
