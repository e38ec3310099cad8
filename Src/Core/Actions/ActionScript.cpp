#include "Core/Actions/ActionScript.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

void TBuildScript::Describe(TClassBuilder<TBuildScript>& self) {
  self.StoredAs(u"action.script");
  CZ_PROPERTY(self, Name);
  self.Property(u"Script", &TBuildScript::GetScript, &TBuildScript::SetScript).TypeName(ScriptPropertyTypeName);
  CZ_PROPERTY(self, ScriptLanguage);
  self.Property(u"BreakPointsStore", &TBuildScript::GetBreakPointsStore, &TBuildScript::SetBreakPointsStore);
}

void TBuildScript::SetScript(StringView text) {
  if (text.ends_with(LineBreak)) text.remove_suffix(LineBreak.size());
  FScript = text;
}

void TBuildScript::AddBreakPoint(int line) {
  if (std::ranges::find(FBreakPoints, line) == FBreakPoints.end()) FBreakPoints.push_back(line);
}

String TBuildScript::GetBreakPointsStore() const {
  std::vector<String> lines;
  for (const int line : FBreakPoints) lines.push_back(IntToStr(line));
  return Join(lines, u",");
}

void TBuildScript::SetBreakPointsStore(StringView lines) {
  FBreakPoints.clear();
  for (const String& piece : SplitAt(lines, u',')) {
    if (const std::optional<int> line = TryStrToInt(piece)) FBreakPoints.push_back(*line);
  }
}

}  // namespace Norvik::Core
