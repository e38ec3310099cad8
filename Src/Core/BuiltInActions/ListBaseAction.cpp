/*
 * Finds the named stack or queue, holds it while a derived action works on it, and turns
 * exceptions from that work into logged failures. `ExpandIf` prepares the text that such an action
 * hands on.
 */
#include "Core/BuiltInActions/ListBaseAction.h"

namespace Norvik::Core {

void TListBaseAction::Describe(TClassBuilder<TListBaseAction>& self) {
  self.Action({.QuickHelp = ListQuickHelp});
  CZ_PROPERTY(self, ListName);
}

String TListBaseAction::GetFormattedDescription() const {
  return GetList() ? GetActionVerb() + u" " + GetListTypeText() + u" [" + ListName + u"]" : GetActionName();
}

bool TListBaseAction::Execute() {
  return WithObject([this](IProjectObject& object) {
    try {
      // An object that isn't a list makes the cast throw `std::bad_cast`, which the handler below
      // logs as a failed operation.
      return DoListOperation(dynamic_cast<ICZList&>(object));
    } catch (const std::exception& error) {
      return Fail({GetFailureHeading(), ExceptionMessage(error)});
    }
  });
}

std::optional<Os::TTracedText> TListBaseAction::ExpandIf(bool isWanted, StringView label, const Os::TTracedText& text) {
  if (!isWanted) return text;
  std::optional<Os::TTracedText> expanded = TryExpandTraced(label, text.Text());
  if (!expanded) return std::nullopt;
  // A text with no reference stays as it was, with the record that it came with.
  if (!expanded->Trace() && expanded->Text() == text.Text()) expanded = text;
  // One reference can expand to several lines, so the guard gets the lines and not the text as a
  // whole.
  if (!TryGuardItems(expanded->Lines())) return std::nullopt;
  return expanded;
}

}  // namespace Norvik::Core
