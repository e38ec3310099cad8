#include "PlugIns/FileAndMiscPackage/Programs/RunProgramAction.h"

#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

using enum TCZRunReturnCodeComparator;

TCustomRunProgramAction::TCustomRunProgramAction() {
  RedirectStdErr = true;
  TimeoutLength = 0;
}

void TCustomRunProgramAction::Describe(TClassBuilder<TCustomRunProgramAction>& self) {
  using T = TCustomRunProgramAction;
  self.Redeclare(u"TimeoutLength").NoDefault();
  self.Section(u"Program");
  self.About(u"ProgramName").Caption(u"Program File").Help(u"Fully qualified path to the Program File");
  CZ_PROPERTY(self, Params).Caption(u"Parameters").Help(u"Command line Parameters to pass to the program");
  CZ_PROPERTY(self, StartInDir).Caption(u"Start In Directory").Help(u"Start In Directory");
  CZ_PROPERTY(self, WaitForCompletion)
      .Caption(u"Wait For Completion")
      .Help(u"Wait For program to terminate before continuing build.");
  self.Property(u"LogOutput", &T::CaptureOutput)
      .Caption(u"Log Output")
      .Help(u"Capture Output and send to action log. (Wait For Completion must be enabled for this option to work.)");
  self.Property(u"EnableLiveCapture", &T::LiveCapture)
      .Caption(u"Live Output Capture")
      .Help(u"Log the output while the program runs. (Wait For Completion and Capture Output must be enabled.)");
  CZ_PROPERTY(self, HideWindow).Caption(u"Hide Window").Help(u"Hide program's Window while running");
  CZ_PROPERTY(self, RedirectStdErr);
  CZ_PROPERTY(self, CaptureOutput).Hidden();
  CZ_PROPERTIES(self, InputFile, OutputCodePage);
  self.Property(u"ProcessID", [](const T& action) { return static_cast<uint32_t>(action.GetProcessID()); }).NotStored();

  self.Section(u"Return Code");
  CZ_PROPERTY(self, EnableReturnCodeCheck)
      .Caption(u"Check Return Code")
      .Help(u"Enable this option to check the return code from the program (Wait For Completion must be enabled.)");
  CZ_PROPERTY(self, ReturnCodeToCheck).Caption(u"Value");
  CZ_PROPERTY(self, ReturnCodeComparator).Caption(u"Comparator");
  // What older projects store in place of those three.
  self.Property(u"SuccessRC", &T::ReturnCodeToCheck, &T::SetSuccessRC).NotStored().Hidden();
  self.Property(u"ReturnCode", [](const T& action) { return action.FReturnCode; }).NotStored().Hidden();
}

void TCustomRunProgramAction::SetSuccessRC(uint32_t highestCode) {
  EnableReturnCodeCheck = true;
  ReturnCodeComparator = rcLessThanEqualTo;
  ReturnCodeToCheck = highestCode;
}

bool TCustomRunProgramAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (CaptureOutput && !WaitForCompletion)
    SendMessage(u"WARNING: To Capture Output you must enable Wait For Completion. No output will be captured.",
                Warning);
  FReturnCode = INT32_MAX;
  try {
    const String params = GetCommandLineParams();
    ExpandExpression(StartInDir);  // a folder that does not expand must keep the program from starting elsewhere
    commandLine.AddArgument(params, {}, TQuoted::qtNone);
    return true;
  } catch (const Exception& error) {
    // Shell commands are full of both, and the expression error does not say what to write in their place.
    return Fail({u"Unable to Execute Program  : ", u"--> " + error.Message(),
                 u"A $( or % that is not a reference is written $$( or %%."});
  }
}

TStartFolder TCustomRunProgramAction::GetStartingDir(StringView) {
  return TryExpandStartFolder(*this, u"Start In Directory", StartInDir).value_or(TStartFolder());
}

bool TCustomRunProgramAction::InterpretResult(int exitCode) {
  FReturnCode = exitCode;
  if (!WaitForCompletion) {
    if (exitCode != IProcess::StillActive)
      return Fail(Format(u"Program execution failed with error code %d", exitCode));
    SendMessage(u"Program started.");
    return true;
  }

  const bool succeeded = OnInterpretResultScript(!EnableReturnCodeCheck || PassesCheck(FReturnCode));
  if (succeeded && CaptureOutput && EnableReturnCodeCheck) return true;
  const TStatusTag tagOfSuccess = EnableReturnCodeCheck ? Success : Information;
  SendMessage(Format(u"Program returned code  : %u", FReturnCode), succeeded ? tagOfSuccess : Error);
  return succeeded;
}

bool TCustomRunProgramAction::PassesCheck(uint32_t code) const {
  switch (ReturnCodeComparator) {
    case rcLessThan: return code < ReturnCodeToCheck;
    case rcLessThanEqualTo: return code <= ReturnCodeToCheck;
    case rcEqualTo: return code == ReturnCodeToCheck;
    case rcNotEqual: return code != ReturnCodeToCheck;
    case rcGreaterThanEqualTo: return code >= ReturnCodeToCheck;
    case rcGreaterThan: return code > ReturnCodeToCheck;
  }
  return false;
}

namespace {

class TRunProgramAction final : public TCustomRunProgramAction {
  CZ_CLASS(TRunProgramAction, TCustomRunProgramAction)
 public:
  String ProgramName;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ProgramName); }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, ProgramName, u"Program", u"The program to execute has not been set");
  }
  String GetExecutable() override {
    const String name = TryExpandExpression(u"Program Name", ProgramName).value_or(String());
    const bool isQuoted = name.size() >= 2 && name.starts_with(u'"') && name.ends_with(u'"');
    return isQuoted ? name.substr(1, name.size() - 2) : name;
  }
};

void TRunProgramAction::Describe(TClassBuilder<TRunProgramAction>& self) {
  self.StoredAs(u"action.program.run")
      .Action({.Name = u"Execute Program",
               .HelpTopic = 511,
               .QuickHelp = u"Plugins\\RunProgram.html",
               .Keywords = u"Run Launch Application Executable"});
  CZ_PROPERTY(self, ProgramName);
}

}  // namespace

const TClassInfo& RunProgramAction() { return TRunProgramAction::Class(); }

}  // namespace Norvik::FilePackage
