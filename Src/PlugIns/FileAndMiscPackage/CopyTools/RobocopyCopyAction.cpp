#include "Core/Process/SwitchTable.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyMainAction.h"

namespace Norvik::FilePackage {
namespace {

using enum TRobocopyCopyFlags;

class TCZRobocopyCopyAction final : public TCZRobocopyMainAction {
  CZ_CLASS(TCZRobocopyCopyAction, TCZRobocopyMainAction)
 public:
  TCZRobocopyCopyAction() { IncludeSubDirs = true; }

  TSet<TRobocopyCopyFlags> CopyFlags{cfData, cfAttrib, cfTimestamps};
  TRobocopyAttribSet SetAttribInCopiedFiles;
  TRobocopyAttribSet TurnOffAttribInCopiedFiles;
  bool FATFileNames{false};
  bool FATFileTimes{false};
  bool RestartableMode{false};

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using T = TCZRobocopyCopyAction;

const TSwitch<T> Switches[] = {{u"/FFT", &T::FATFileTimes}, {u"/FAT", &T::FATFileNames}, {u"/Z", &T::RestartableMode}};

void TCZRobocopyCopyAction::Describe(TClassBuilder<TCZRobocopyCopyAction>& self) {
  self.StoredAs(u"action.robocopy.copy").Action({.HelpTopic = 3252, .QuickHelp = u"Plugins\\RobocopyCopy.html"});
  CZ_PROPERTY(self, CopyFlags).TypeName(u"TRobocopyCFSet");
  CZ_PROPERTY(self, SetAttribInCopiedFiles).TypeName(u"TRobocopyAttribSet");
  CZ_PROPERTY(self, TurnOffAttribInCopiedFiles).TypeName(u"TRobocopyAttribSet");
  CZ_PROPERTIES(self, FATFileNames, FATFileTimes, RestartableMode);
}

bool TCZRobocopyCopyAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  String letters;
  for (int flag = 0; const char16_t letter : StringView(u"DATSOU")) {
    if (CopyFlags.Contains(static_cast<TRobocopyCopyFlags>(flag++))) letters += letter;
  }
  commandLine.AddArgument(u"/COPY:", letters, TQuoted::qtNone);
  AddAttributes(commandLine, u"/A+:", SetAttribInCopiedFiles & SettableAttributes);
  AddAttributes(commandLine, u"/A-:", TurnOffAttribInCopiedFiles & SettableAttributes);
  AddSwitches(commandLine, *this, Switches);
  return true;
}

}  // namespace

const TClassInfo& RobocopyCopyAction() { return TCZRobocopyCopyAction::Class(); }

}  // namespace Norvik::FilePackage
