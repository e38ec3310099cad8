#include "PlugIns/DelphiPackage/ProjectGroups/ProjectGroup.h"

#include <set>
#include <unordered_map>

#include "Platform/Files/FileReader.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr StringView Definition = u"PROJECTS";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

/// The entries, with the places of each text, ignoring case, so that a rule finds its target at once.
class TEntries {
 public:
  std::vector<String> Items;

  void Add(StringView item) {
    FPlaces[Key(item)].insert(Items.size());
    Items.emplace_back(item);
  }
  /// Replaces the first entry that is the rule's target by its source.
  void ApplyRule(StringView line, StringView folder) {
    const size_t colon = line.find(u':');
    const String target = Trim(line.substr(0, colon));
    if (SameText(target, u"default")) return;
    const auto places = FPlaces.find(Key(target));
    if (places == FPlaces.end() || places->second.empty()) return;
    const size_t place = *places->second.begin();
    places->second.erase(places->second.begin());
    Items[place] = Os::TPathUtils::ExpandRelativePath(Os::NormalizeSeparators(Trim(line.substr(colon + 1))), folder);
    FPlaces[Key(Items[place])].insert(place);
  }

 private:
  static String Key(StringView item) { return AnsiUpperCase(item); }

  std::unordered_map<String, std::set<size_t>> FPlaces;
};

/// Appends the words of a line, up to a word that is a lone backslash. A backslash that ends the line only says that
/// the definition goes on, also where it follows a name without a blank.
void AddWords(StringView line, TEntries& items) {
  if (line.ends_with(u'\\')) line.remove_suffix(1);
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == at) break;
    const StringView word = line.substr(at, end - at);
    if (word == u"\\") break;
    items.Add(word);
    at = end;
  }
}

}  // namespace

std::vector<String> ParseGroupItems(StringView text, StringView folder) {
  TEntries items;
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
    items.ApplyRule(line, folder);
    if (items.Items.empty()) break;
  }
  return std::move(items.Items);
}

std::vector<String> GetGroupItems(StringView fileName) {
  const String path = Os::AbsolutePath(fileName);
  return ParseGroupItems(Os::TFileReader::LoadFromFile(path, Os::ReadBounds::TextFile), Os::ExtractFilePath(path));
}

}  // namespace Norvik::DelphiPackage
