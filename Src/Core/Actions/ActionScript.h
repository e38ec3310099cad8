#pragma once

#include "Core/Actions/ScriptParams.h"
#include "Core/Classes/ScriptProperty.h"
#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// The script of one of an action's events, stored as a child of the action.
class TBuildScript final : public TSerializableObject, public IScriptDefinition {
  CZ_CLASS(TBuildScript, TSerializableObject)
 public:
  String Name;
  String ScriptLanguage{u"JavaScript"};
  /// Not stored: the action declares them.
  TScriptParams Params;

  String GetName() const override { return Name; }
  std::span<TScriptParam> GetScriptParameters() override { return Params; }
  TScriptProperty GetScript() const override { return FScript; }
  /// Drops one final line break.
  void SetScript(StringView text);
  /// Whether the text is more than blanks.
  bool HasText() const { return !TrimmedView(FScript).empty(); }

  /// The lines at which the script debugger stops, in the order in which they were added.
  const std::vector<int>& GetBreakPoints() const { return FBreakPoints; }
  void AddBreakPoint(int line);
  void RemoveBreakPoint(int line) { std::erase(FBreakPoints, line); }
  void ClearBreakPoints() { FBreakPoints.clear(); }
  /// The lines with commas between them. What is no integer is skipped.
  String GetBreakPointsStore() const;
  void SetBreakPointsStore(StringView lines);

 private:
  TScriptProperty FScript;
  std::vector<int> FBreakPoints;
};
using ICZActionScript = TBuildScript;

}  // namespace Norvik::Core
