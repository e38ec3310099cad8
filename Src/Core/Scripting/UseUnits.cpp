#include "Core/Scripting/UseUnits.h"

#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"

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

String AppendUsedUnits(StringView script, StringView commentToken) {
  String text(script);
  for (const String& name : GetUsedUnits(script, commentToken)) {
    if (!Os::FileExists(name)) throw Exception(u"Unabled to load file : " + name);
    if (!text.ends_with(u'\n')) text += LineBreak;
    text += u"\r\n\r\n" + commentToken + Keyword + name + u"\r\n\r\n";
    text += AdjustLineBreaks(Os::TFileReader::LoadFromFile(name));
  }
  return text;
}

}  // namespace Norvik::Core
