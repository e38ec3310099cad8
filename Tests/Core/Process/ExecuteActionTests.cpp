#include "Core/Actions/ActionService.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Init.h"
#include "Core/Process/LineCutter.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;

class TToolAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TToolAction, TCZExecuteAbstractAction)

  String GetExecutable() override { return ExpandExpression(FProgram); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.AddArgument(u"-c", FScript, TQuoted::qtDouble);
    commandLine.AddPasswordArgument({}, u"secret", TQuoted::qtNone);
    return true;
  }
  TStringList FixedEnvironment() const override { return {u"CZ_FIXED=fixed", u"CZ_BOTH=fixed"}; }

  String FProgram{u"sh"};
  String FScript;
};

void TToolAction::Describe(TClassBuilder<TToolAction>& self) {
  self.StoredAs(u"action.tool").Action({.Name = u"Tool"});
  self.Property(u"Program", &TToolAction::FProgram);
  self.Property(u"Script", &TToolAction::FScript);
  CZ_PROPERTY(self, LiveCapture);
}

class ExecuteAction : public testing::Test {
 protected:
  ExecuteAction() {
    InitCore();
    ActionService()->RegisterAction<TToolAction>(u"Tests");
  }
};

TEST_F(ExecuteAction, LogsTheOutputAndTheExitCodeButNoPassword) {
  TTestRun run(uR"(tool Script="echo $0 | wc -c; exit 3")");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), ElementsAre(uR"(Parameters: -c "echo $0 | wc -c; exit 3" ****)", u"7",
                                     u"Action Failed\r\nsh returned : 3"));
  const auto groupEnds = run.Records<TCoreActionEndMessageGroupMessage>();
  EXPECT_EQ(groupEnds.size(), 2u);
  EXPECT_THAT(groupEnds, Each(Field(&TCoreActionEndMessageGroupMessage::Status, TStatusTag::Error)));
}

TEST_F(ExecuteAction, LogsALongLineInPiecesAlsoAfterTheProgramHasEnded) {
  for (const std::string live : {"true", "false"}) {
    TTestRun run(
        uR"(tool Script="head -c 1200000 /dev/zero | tr -c x x; echo; echo end" LogProcessParameters=false)"
        u" LiveCapture=" +
        FromUtf8(live));
    EXPECT_TRUE(run.Build()) << live;
    String output;
    for (const String& message : run.Log()) {
      EXPECT_LE(message.size(), TLineCutter::MaxLineLength + LineBreak.size()) << live;
      output += ReplaceAll(message, LineBreak, u"");
    }
    EXPECT_EQ(output, String(1'200'000, u'x') + u"end") << live;
  }
}

TEST_F(ExecuteAction, GivesTheProgramItsFixedEnvironmentBeneathTheUsersOwn) {
  TTestRun run(
      uR"(tool Script="echo $CZ_FIXED $CZ_BOTH" EnvironmentVariables=CZ_BOTH=mine LogProcessParameters=false)");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), ElementsAre(u"fixed mine"));
}

TEST_F(ExecuteAction, ReportsAProgramThatCannotStart) {
  for (const auto& [program, error] :
       {std::pair{u"no-such-tool",
                  u"Failed to execute program. Error : No such file or directory: no program "
                  u"\"no-such-tool\" in PATH=" +
                      Os::GetEnvironmentVariable(u"PATH")},
        {u"/no-such-tool", String(u"Exe : /no-such-tool - does not exist!")}}) {
    TTestRun run(String(u"tool Program=") + program);
    EXPECT_FALSE(run.Build());
    EXPECT_THAT(run.Errors(), Contains(String(error)));
    EXPECT_FALSE(run.Action().IsInMessageGroup());
  }
}

TEST_F(ExecuteAction, AMonitorEndsAStalledProgram) {
  TTestRun run(
      uR"(
    tool Script="seq 2; sleep 600" LogProcessParameters=false
      outputmonitor MatchString=2 Behaviour=mbTerminateIfFound
  )");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), Contains(u"Process was terminated."));
  EXPECT_THAT(run.LogText(), HasText(u"Ouptut Monitor : Terminated because "));
}

/// A display of the test's own, with nothing on it.
class TVirtualDisplay {
 public:
  TVirtualDisplay() {
    // The server writes its number once it takes connections.
    std::string number =
        Shell(
            "mkfifo display && { Xvfb -displayfd 3 -nolisten tcp 3>display >/dev/null 2>&1 & echo $! > server; } &&"
            "read number < display && echo $number")
            .Output;
    number.erase(number.find_last_not_of('\n') + 1);
    EXPECT_THAT(number, testing::MatchesRegex("[0-9]+")) << "Xvfb did not start";
    Os::SetEnvironmentVariable(u"DISPLAY", u":" + FromUtf8(number));
  }
  ~TVirtualDisplay() {
    Os::SetEnvironmentVariable(u"DISPLAY", u"");
    Shell("kill $(cat server)");
  }
};

TEST_F(ExecuteAction, ClosesTheDialogOfAnIdleProgram) {
  const TVirtualDisplay display;
  TTestRun run(u"tool UseErrorDialogMonitor=true Program=\"" + BinaryPath(u"DialogProgram") + u"\"");
  EXPECT_TRUE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(u"Process displayed a modal dialog, which was then closed.\r\nThe following "
                                        u"text was read from the dialog (may be incomplete):\r\nDisk full"));
}

}  // namespace
}  // namespace Norvik::Core
