/*
 * Defines the move form of the robocopy action, which takes the inherited command line and adds
 * one of two move switches once that has succeeded.
 */
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyMainAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZRobocopyMoveAction final : public TCZRobocopyMainAction {
  CZ_CLASS(TCZRobocopyMoveAction, TCZRobocopyMainAction)
 public:
  bool PreserveSourceDirTree{false};

 protected:
  StringView GetVerb() const override { return u"Move"; }
  bool MovesSource() const override { return true; }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    if (!Inherited::GetCommandLine(commandLine)) return false;
    // /MOV deletes the copied files from the source but leaves its folders, while /MOVE deletes
    // the folders too. The default of false therefore picks /MOVE.
    commandLine.AddArgument(PreserveSourceDirTree ? u"/MOV" : u"/MOVE", {}, TQuoted::qtNone);
    return true;
  }
};

void TCZRobocopyMoveAction::Describe(TClassBuilder<TCZRobocopyMoveAction>& self) {
  self.StoredAs(u"action.robocopy.move")
      .Action({.Name = u"Robocopy Move", .HelpTopic = 3254, .QuickHelp = u"Plugins\\RobocopyMove.html"});
  CZ_PROPERTY(self, PreserveSourceDirTree);
}

}  // namespace

const TClassInfo& RobocopyMoveAction() { return TCZRobocopyMoveAction::Class(); }

}  // namespace Norvik::FilePackage
