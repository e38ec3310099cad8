#include "Core/Actions/Action.h"
#include "Core/FlowControlActions/Registration.h"

namespace Norvik::Core {
namespace {

/// A line of documentation in the tree. The run passes over it, and over its children.
class TCommentAction final : public TCZAction {
  CZ_CLASS(TCommentAction, TCZAction)
 public:
  TCommentAction() { ActionTextColor = 0x808000; }  // teal

  TCZActionType GetActionType() const override { return TCZActionType::atCommentAction; }
  bool IsComment() const override { return true; }
  bool GetCanIgnoreFailure() const override { return false; }
  bool GetCanHaveScripts() const override { return false; }
  bool FreesOnlyMemory() const override { return true; }

 protected:
  bool Execute() override { return true; }
};

void TCommentAction::Describe(TClassBuilder<TCommentAction>& self) {
  self.StoredAs(u"action.comment").Action({.Name = u"Comment", .HelpTopic = 1580, .QuickHelp = u"Comment.html"});
  self.KeepEvents({u"Condition"});
  self.Hidden({u"IgnoreFailure", u"PauseInterval", u"Enabled"});
}

}  // namespace

const TClassInfo& CommentAction() { return TCommentAction::Class(); }

}  // namespace Norvik::Core
