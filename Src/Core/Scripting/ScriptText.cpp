#include "Core/Scripting/ScriptText.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

void TScriptText::BeginSection(StringView label, int skippedLines) {
  FSections.push_back({String(label), FLineCount + skippedLines});
}

void TScriptText::AddLines(std::span<const String> lines) {
  for (const String& line : lines) {
    FText.append(line).append(LineBreak);
    FLineCount += 1 + static_cast<int>(std::ranges::count(line, u'\n'));
  }
}

void TScriptText::AddEmptyLines(int count) { AddLines(std::vector<String>(count)); }

TScriptText::TLocation TScriptText::Locate(int line) const {
  for (auto section = FSections.rbegin(); section != FSections.rend(); ++section) {
    if (line > section->LinesBefore) return {section->Label, line - section->LinesBefore};
  }
  return {{}, line};
}

String TScriptText::DescribeLine(int line) const {
  const TLocation location = Locate(line);
  if (location.Label.empty()) return Format(u"Line: %d", location.Line);
  return Format(u"In %s, Line: %d", location.Label, location.Line);
}

}  // namespace Norvik::Core
