#pragma once

#include "Core/Actions/ActionScript.h"
#include "Core/Actions/ActionTypes.h"

namespace Norvik::Core {

/// Makes a debug run stop before an action.
class TActionBreakPoint final : public TPersistent {
  CZ_CLASS(TActionBreakPoint, TPersistent)
 public:
  bool Enabled{true};
  /// Unless 0, the hit from which on the breakpoint breaks, whatever the condition says.
  int PassCount{0};
  String ActionID;

  String GetCondition() const { return FCondition->GetScript(); }
  void SetCondition(StringView condition) { FCondition->SetScript(condition); }
  const String& GetConditionLang() const { return FCondition->ScriptLanguage; }
  void SetConditionLang(StringView language) { FCondition->ScriptLanguage = language; }

  /// Counts a hit and answers whether to break. An error in the condition raises.
  bool Evaluate(ICZAction& action);
  void Reset() { FHitCount = 0; }
  /// With the hit count, but without the action's id.
  Ref<TActionBreakPoint> Clone() const;

 private:
  Ref<TBuildScript> FCondition{New<TBuildScript>()};
  std::atomic<int> FHitCount{0};
};
using IActionBreakPoint = TActionBreakPoint;

/// The breakpoints of a project. It shares them with the actions.
class TActionBreakPointList final : public TWeakReferencedObject {
 public:
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const Ref<IActionBreakPoint>& GetByIndex(int index) const { return FItems[CheckedIndex(index, FItems.size())]; }
  /// By the action's id, with its case. Null when there is none.
  Ref<IActionBreakPoint> GetByAction(const ICZAction& action) const;
  int IndexOf(const IActionBreakPoint* breakPoint) const;
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  Ref<IActionBreakPoint> AddNewBreakPoint() { return FItems.emplace_back(New<TActionBreakPoint>()); }
  void Add(Ref<IActionBreakPoint> breakPoint) { FItems.push_back(std::move(breakPoint)); }
  void AddList(const TActionBreakPointList& other);
  void Insert(Ref<IActionBreakPoint> breakPoint, int index);
  void Remove(const IActionBreakPoint* breakPoint);
  void Clear() { FItems.clear(); }

 private:
  std::vector<Ref<IActionBreakPoint>> FItems;
};
using IActionBreakPointList = TActionBreakPointList;

}  // namespace Norvik::Core
