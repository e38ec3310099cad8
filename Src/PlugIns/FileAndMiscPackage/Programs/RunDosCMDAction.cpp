#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Programs/RunProgramAction.h"

namespace Norvik::FilePackage {
namespace {

/// Hands its text, whole, to the shell.
class TRunDosCMDAction final : public TCustomRunProgramAction {
  CZ_CLASS(TRunDosCMDAction, TCustomRunProgramAction)
 public:
  TRunDosCMDAction() { ShellMode = true; }

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), Params); }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, Params, u"DOS Command", u"The DOS command has not been set");
  }
  String GetExecutable() override { return ExpandExpression(u"%DOSCMD%"); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.AddArgument(u"-c", {}, TQuoted::qtNone);
    return Inherited::GetCommandLine(commandLine);
  }
  String GetCommandLineParams() const override;
};

void TRunDosCMDAction::Describe(TClassBuilder<TRunDosCMDAction>& self) {
  self.StoredAs(u"action.command.run")
      .Action({.Name = u"Run DOS Command / Batch File", .HelpTopic = 512, .QuickHelp = u"Plugins\\RunDosCommand.html"});
  self.Hidden({u"ProgramName", u"Params"});
  self.Section(u"Dos Command");
  self.About(u"StartInDir").Caption(u"Start In Directory");
  self.About(u"LogOutput").Caption(u"Capture Output");
  self.About(u"HideWindow").Caption(u"Hide Window");
  self.Property(u"Command", &TRunDosCMDAction::Params)
      .Caption(u"DOS Command or batch file to run (including parameters)")
      .Help(u"DOS Command to execute. The shell's $( and % are written $$( and %%.");
  self.About(u"WaitForCompletion").Caption(u"Wait For Completion");
  self.About(u"EnableLiveCapture").Caption(u"Live Output Capture");
  self.About(u"SuccessRC").Help(u"The highest return code that counts as success");
}

/// The bare path of a batch file is quoted, since it may hold blanks.
String TRunDosCMDAction::GetCommandLineParams() const {
  const String command = Inherited::GetCommandLineParams();
  const bool isBatchFile =
      Os::ExtractFileExt(command) == u".bat" && command.find_first_of(u"\"'") == String::npos &&
      (Os::FileExists(command) || Os::FileExists(Os::IncludeTrailingPathDelimiter(StartInDir) + command));
  return isBatchFile ? u"\"" + command + u"\"" : command;
}

}  // namespace

const TClassInfo& RunDosCMDAction() { return TRunDosCMDAction::Class(); }

}  // namespace Norvik::FilePackage
