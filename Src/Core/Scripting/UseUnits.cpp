#include "Core/Scripting/UseUnits.h"

#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::Core {
namespace {

constexpr StringView Keyword = u"USEUNIT ";

bool IsNameCharacter(char16_t c) {
  return IsLetter(c) || IsDigit(c) || StringView(u".:\\/_").find(c) != StringView::npos;
}

StringView UnitName(StringView text) {
  if (text.starts_with(u'"')) return text.substr(1, text.find(u'"', 1) - 1);
  return {text.begin(), std::ranges::find_if_not(text, IsNameCharacter)};
}

}  // namespace

std::vector<String> GetUsedUnits(StringView script, StringView commentToken) {
  const String marker = commentToken + Keyword;
  std::vector<String> names;
  if (!Contains(script, marker)) return names;
  for (const StringView line : SplitLines(script)) {
    if (line.starts_with(marker)) names.emplace_back(UnitName(TrimmedView(line.substr(marker.size()))));
  }
  return names;
}

void AppendUsedUnits(TScriptText& text, StringView commentToken) {
  for (const String& name : GetUsedUnits(text.Text(), commentToken)) {
    if (!Os::FileExists(name)) throw Exception(u"Unabled to load file : " + name);
    text.AddEmptyLines(2);
    text.AddLines({{commentToken + Keyword + name, String()}});
    text.BeginSection(name);
    text.AddLines(SplitLines(Os::TFileReader::LoadFromFile(name, Os::ReadBounds::ScriptUnit)));
  }
}

}  // namespace Norvik::Core
