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
      return DoListOperation(dynamic_cast<ICZList&>(object));
    } catch (const std::exception& error) {
      return Fail({GetFailureHeading(), ExceptionMessage(error)});
    }
  });
}

std::optional<String> TListBaseAction::ExpandIf(bool isWanted, StringView label, StringView text) {
  // What the list holds, or a variable gets from it, is handed on: each line is judged as a list's items are.
  return isWanted ? TryExpandItems(label, text, LineBreak) : String(text);
}

}  // namespace Norvik::Core
