#pragma once

#include "Core/BuiltInActions/ObjectActions.h"
#include "Core/ProjectObjects/Lists/ListObject.h"

namespace Norvik::Core {

inline constexpr StringView ListQuickHelp = u"Plugins\\StackAndQueues.html";

/// The base of the actions that work on a stack or queue.
class TListBaseAction : public TProjectObjectAction {
  CZ_CLASS(TListBaseAction, TProjectObjectAction)
 public:
  String ListName;

  /// Without holding it. Null when there is none.
  Ref<ICZList> GetList() const { return FindObject().As<ICZList>(); }
  String GetFormattedDescription() const override;

 protected:
  /// The list is held meanwhile. Any exception is logged below `GetFailureHeading`, and fails the action.
  virtual bool DoListOperation(ICZList& list) = 0;
  /// How the description begins: "Pop item from".
  virtual StringView GetActionVerb() const = 0;
  virtual String GetFailureHeading() const { return GetListTypeText() + u" operation failed:"; }
  bool Execute() override;

  StringView GetListTypeText() const { return Core::GetListTypeText(GetList()); }
  /// The text, expanded if that `isWanted`, with its record; what a list holds, or a variable gets from it, is handed
  /// on, so each line is judged as a list's items are (`TCZAction::GuardItems`). Nothing after a failure or a refusal,
  /// which it logs.
  std::optional<Os::TTracedText> ExpandIf(bool isWanted, StringView label, const Os::TTracedText& text);

 private:
  TSubject Subject() const final { return {ListName, ListCategory, u"List"}; }
};

}  // namespace Norvik::Core
