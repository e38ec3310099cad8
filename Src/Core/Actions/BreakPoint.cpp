#include "Core/Actions/BreakPoint.h"

#include "Core/Actions/Action.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"

namespace Norvik::Core {

void TActionBreakPoint::Describe(TClassBuilder<TActionBreakPoint>& self) {
  using T = TActionBreakPoint;
  CZ_PROPERTY(self, Enabled);
  self.Property(u"Condition", &T::GetCondition, &T::SetCondition);
  self.Property(u"Language", &T::GetConditionLang, &T::SetConditionLang);
  CZ_PROPERTIES(self, PassCount, ActionID);
}

bool TActionBreakPoint::Evaluate(ICZAction& action) {
  const int hits = ++FHitCount;
  bool holds = true;
  if (const String condition = GetCondition(); !condition.empty()) {
    const TScriptEngineLoan engine(GetConditionLang(), &action);
    engine->DisableDebugger = true;
    holds = engine->EvaluateScript(u"breakpoint", condition, GetConditionLang());
  }
  return PassCount == 0 ? holds : hits >= PassCount;
}

Ref<TActionBreakPoint> TActionBreakPoint::Clone() const {
  const Ref<TActionBreakPoint> clone = New<TActionBreakPoint>();
  clone->SetCondition(GetCondition());
  clone->SetConditionLang(GetConditionLang());
  clone->Enabled = Enabled;
  clone->PassCount = PassCount;
  clone->FHitCount = FHitCount.load();
  return clone;
}

Ref<IActionBreakPoint> TActionBreakPointList::GetByAction(const ICZAction& action) const {
  const auto found = std::ranges::find(FItems, action.GetObjectID(), &TActionBreakPoint::ActionID);
  return found == FItems.end() ? nullptr : *found;
}

int TActionBreakPointList::IndexOf(const IActionBreakPoint* breakPoint) const {
  const auto found = std::ranges::find(FItems, breakPoint, &Ref<IActionBreakPoint>::Get);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TActionBreakPointList::AddList(const TActionBreakPointList& other) {
  // A copy, since the other list may be this one.
  for (Ref<IActionBreakPoint>& breakPoint : std::vector(other.FItems)) Add(std::move(breakPoint));
}

void TActionBreakPointList::Insert(Ref<IActionBreakPoint> breakPoint, int index) {
  FItems.insert(FItems.begin() + CheckedIndex(index, FItems.size() + 1), std::move(breakPoint));
}

void TActionBreakPointList::Remove(const IActionBreakPoint* breakPoint) {
  if (const int index = IndexOf(breakPoint); index >= 0) FItems.erase(FItems.begin() + index);
}

}  // namespace Norvik::Core
