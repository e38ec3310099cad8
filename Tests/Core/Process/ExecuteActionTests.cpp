#include "Core/Actions/ActionService.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Init.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

class TToolAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TToolAction, TCZExecuteAbstractAction)

  String GetExecutable() override { return ExpandExpression(FProgram); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.AddArgument(u"-c", FScript, TQuoted::qtDouble);
    commandLine.AddPasswordArgument({}, u"secret", TQuoted::qtNone);
    return true;
  }

  String FProgram = u"sh";
  String FScript;
};

void TToolAction::Describe(TClassBuilder<TToolAction>& self) {
  self.StoredAs(u"action.tool").Action({.Name = u"Tool"});
  self.Property(u"Program", &TToolAction::FProgram);
  self.Property(u"Script", &TToolAction::FScript);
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
}

TEST_F(ExecuteAction, ReportsAProgramThatCannotStart) {
  for (const auto& [program, error] :
       {std::pair{u"no-such-tool", u"Failed to execute program. Error : No such file or directory"},
        {u"/no-such-tool", u"Exe : /no-such-tool - does not exist!"}}) {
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

}  // namespace
}  // namespace Norvik::Core
