/*
 * Defines the mirror form of the robocopy action, which takes the inherited command line and adds
 * /MIR once that has succeeded.
 */
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyMainAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZRobocopyMirrorAction final : public TCZRobocopyMainAction {
  CZ_CLASS(TCZRobocopyMirrorAction, TCZRobocopyMainAction)
 protected:
  StringView GetVerb() const override { return u"Mirror"; }
  // Must stay true while /MIR is added, as that switch deletes from the destination what the
  // source no longer has.
  bool PurgesDestination() const override { return true; }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    if (!Inherited::GetCommandLine(commandLine)) return false;
    commandLine.AddArgument(u"/MIR", {}, TQuoted::qtNone);
    return true;
  }
};

void TCZRobocopyMirrorAction::Describe(TClassBuilder<TCZRobocopyMirrorAction>& self) {
  self.StoredAs(u"action.robocopy.mirror")
      .Action({.Name = u"Robocopy Mirror", .HelpTopic = 3253, .QuickHelp = u"Plugins\\RobocopyMirror.html"});
}

}  // namespace

// The class is local to this file, so other code reaches it through this class information.
const TClassInfo& RobocopyMirrorAction() { return TCZRobocopyMirrorAction::Class(); }

}  // namespace Norvik::FilePackage
