#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyAction.h"

namespace Norvik::FilePackage {
namespace {

class TCZRobocopyJobAction final : public TCZRobocopyAction {
  CZ_CLASS(TCZRobocopyJobAction, TCZRobocopyAction)
 public:
  TStringList JobFiles;

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

void TCZRobocopyJobAction::Describe(TClassBuilder<TCZRobocopyJobAction>& self) {
  self.StoredAs(u"action.robocopy.job")
      .Action({.Name = u"Run Robocopy Job", .HelpTopic = 3251, .QuickHelp = u"Plugins\\RobocopyJob.html"});
  CZ_PROPERTY(self, JobFiles);
}

bool TCZRobocopyJobAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  if (JobFiles.IsEmpty()) {
    return Fail(
        u"Error : No Robocopy jobs have been specified. To run Robocopy without jobs, use the \"Robocopy\" action.");
  }
  return AddEachLine(commandLine, u"/JOB:", JobFiles, TQuoted::qtAutoDouble, u"Jobfile ");
}

}  // namespace

const TClassInfo& RobocopyJobAction() { return TCZRobocopyJobAction::Class(); }

}  // namespace Norvik::FilePackage
