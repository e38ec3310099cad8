#include "PlugIns/DelphiPackage/ProjectGroups/ProjectGroup.h"

#include <algorithm>

#include "Platform/Files/FileReader.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr StringView Definition = u"PROJECTS";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

/// Appends the words of a line, up to a word that is a lone backslash. A backslash that ends the line only says that
/// the definition goes on, also where it follows a name without a blank.
void AddWords(StringView line, std::vector<String>& items) {
  if (line.ends_with(u'\\')) line.remove_suffix(1);
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == at) break;
    const StringView word = line.substr(at, end - at);
    if (word == u"\\") break;
    items.emplace_back(word);
    at = end;
  }
}

/// Replaces the first entry that is the rule's target, ignoring case, by its source.
void ApplyRule(StringView line, StringView folder, std::vector<String>& items) {
  const size_t colon = line.find(u':');
  const String target = Trim(line.substr(0, colon));
  if (SameText(target, u"default")) return;
  const auto entry = std::ranges::find_if(items, [&](const String& item) { return SameText(item, target); });
  if (entry == items.end()) return;
  *entry = Os::TPathUtils::ExpandRelativePath(Os::NormalizeSeparators(Trim(line.substr(colon + 1))), folder);
}

}  // namespace

std::vector<String> ParseGroupItems(StringView text, StringView folder) {
  std::vector<String> items;
  const std::vector<String> lines = SplitLines(text);
  bool defined = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const String line = Trim(lines[i]);
    if (!defined) {
      if (!line.starts_with(Definition)) continue;
      defined = true;
      const size_t equals = line.find(u'=');
      const StringView names = equals == String::npos ? StringView() : StringView(line).substr(equals + 1);
      AddWords(names, items);
      // Only a backslash at the end of a line carries the definition on to the next.
      bool continued = line.ends_with(u'\\');
      while (continued) {
        if (++i == lines.size()) throw EProjectGroupError(u"The file ends inside the PROJECTS definition");
        const String next = Trim(lines[i]);
        continued = next.ends_with(u'\\');
        if (continued || (!next.empty() && !next.starts_with(u'#'))) AddWords(next, items);
      }
      continue;
    }
    if (line.find(u':') == String::npos) continue;
    ApplyRule(line, folder, items);
    if (items.empty()) break;
  }
  return items;
}

std::vector<String> GetGroupItems(StringView fileName) {
  const String path = Os::AbsolutePath(fileName);
  return ParseGroupItems(Os::TFileReader::LoadFromFile(path), Os::ExtractFilePath(path));
}

}  // namespace Norvik::DelphiPackage
