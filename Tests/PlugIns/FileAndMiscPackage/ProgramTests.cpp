#include <unistd.h>

#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Format.h"
#include "Programs.h"

namespace Norvik::FilePackage {
namespace {

using testing::IsSupersetOf;
using testing::Not;

using RunProgram = TPackageTest;

TEST_F(RunProgram, SplitsItsParametersWithoutAShell) {
  WriteTestFile(u"file");
  // In the outline "" stands for a quote and %% for a percent sign, so printf gets three
  // arguments: [%s], a b and *. It reuses its format for each further one, which prints [a b][*].
  // A shell would have put file names in place of the star.
  EXPECT_THAT(Succeeds(uR"(program.run ProgramName=printf Params="[%%s] ""a b"" *")"), Contains(u"[a b][*]"));
  WriteStandIn(u"my tool");
  Succeeds(
      uR"(program.run ProgramName="""%TestFolder%/my tool""" Params=b ExtraCmdLineParamsAtStart=a ExtraCmdLineParamsAtEnd=c)");
  EXPECT_EQ(ReadTestFile(u"args"), "[a][b][c]");
  // The program's name is expanded once, as the command's text is.
  WriteStandIn(u"100% done");
  Succeeds(u"program.run ProgramName=\"%TestFolder%/100%% done\" Params=50%%");
  EXPECT_EQ(ReadTestFile(u"args"), "[50%]");
  Succeeds(u"command.run Command=\"'%TestFolder%/100%% done' 5%%\"");
  EXPECT_EQ(ReadTestFile(u"args"), "[5%]");
}

TEST_F(RunProgram, SaysWhyItCannotStart) {
  EXPECT_THAT(Fails(u"program.run ProgramName=/no/tool"), ElementsAre(u"Exe : /no/tool - does not exist!"));
  EXPECT_THAT(Fails(u"var Empty\nprogram.run ProgramName=%Empty%"),
              ElementsAre(u"Program Name is empty", u"Target executable not specified."));
  EXPECT_THAT(Fails(u"command.run Command=\"touch ran\" StartInDir=%Unknown%"),
              ElementsAre(u"Unable to Execute Program  : ", BeginsWith(u"--> "),
                          u"A $( or % that is not a reference is written $$( or %%."));
  // The command would create this file in the test folder if a StartInDir that cannot be expanded
  // were ignored, so the failure has to come before the shell starts.
  EXPECT_FALSE(TestPathExists(u"ran"));
}

/// The last name of the folder that a program starts in is judged as a link on the way: one that reaches "/" or
/// "/etc" starts nothing, one that reaches any other folder starts the program there.
TEST_F(RunProgram, StartsInALinkedFolderOnlyWhereTheLinkReachesNoSystemFolder) {
  WriteTestFile(u"where.sh", "#!/bin/sh\npwd > \"$(dirname \"$0\")/where\"\n");
  Shell("chmod +x where.sh && mkdir real && ln -s / cur && ln -s /etc etc && ln -s real scratch");
  for (const StringView action :
       {u"command.run Command=\"pwd > '%TestFolder%/where'\"", u"program.run ProgramName=%TestFolder%/where.sh"}) {
    for (const StringView link : {u"cur", u"etc"}) {
      SCOPED_TRACE(ToUtf8(String(action) + u" " + String(link)));
      EXPECT_THAT(Fails(String(action) + u" StartInDir=%TestFolder%/" + String(link)),
                  Contains(HasText(u"\"" + String(link) + u"\" on its way is a link to")));
      EXPECT_FALSE(TestPathExists(u"where"));
    }
    Succeeds(String(action) + u" StartInDir=%TestFolder%/scratch");
    EXPECT_EQ(ReadTestFile(u"where"), ToUtf8(TestFolder()) + "/real\n");
    Shell("rm where");
  }
}

TEST_F(RunProgram, ComparesTheExitCode) {
  // The outcomes of the codes 1, 2 and 3 against 2.
  const std::pair<StringView, StringView> cases[] = {
      {u"ReturnCodeComparator=rcLessThan", u"+--"},
      {u"ReturnCodeComparator=rcLessThanEqualTo", u"++-"},
      {u"ReturnCodeComparator=rcEqualTo", u"-+-"},
      {u"ReturnCodeComparator=rcNotEqual", u"+-+"},
      {u"ReturnCodeComparator=rcGreaterThanEqualTo", u"-++"},
      {u"ReturnCodeComparator=rcGreaterThan", u"--+"},
      {u"EnableReturnCodeCheck=false", u"+++"},
      {u"EnableReturnCodeCheck=false SuccessRC=2", u"++-"},
      {u"ReturnCodeComparator=rcGreaterThan ReturnCodeToCheck=4294967295", u"---"}};
  // The settings follow ReturnCodeToCheck=2, so the last row replaces the 2 with 4294967295. No
  // code is greater than that, hence "---"; kept as 2 it would give "--+", and read as a signed -1
  // it would give "+++".
  for (const auto& [settings, expected] : cases) {
    String outcomes;
    for (const int code : {1, 2, 3})
      outcomes += TTestRun(Format(u"command.run Command=\"exit %d\" ReturnCodeToCheck=2 %s", code, settings)).Build()
                      ? u'+'
                      : u'-';
    EXPECT_EQ(outcomes, expected) << ToUtf8(settings);
  }
}

TEST_F(RunProgram, KeepsAPasswordOutOfTheLog) {
  WriteStandIn(u"tool", "echo \"$1\"");
  TTestRun run(u"password P = s3cret\nprogram.run ProgramName=./tool Params=%P%");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(ReadTestFile(u"args"), "[s3cret]");
  EXPECT_THAT(run.LogText(), Not(HasText(u"s3cret")));
}

TEST_F(RunProgram, DecodesOutputAndStartsWithoutWaiting) {
  WriteTestFile(u"text", "\xE4\n");
  EXPECT_THAT(Succeeds(u"program.run ProgramName=cat InputFile=text OutputCodePage=1251"), Contains(u"д"));
  // "false" exits with 1, but an action that does not wait has no exit code to judge, so the build
  // succeeds.
  EXPECT_THAT(
      Succeeds(u"program.run ProgramName=false WaitForCompletion=false"),
      IsSupersetOf({u"WARNING: To Capture Output you must enable Wait For Completion. No output will be captured.",
                    u"Program started."}));
}

// The script turns the outcome round: exit code 0 fails the build and 1 passes it. Runs starts as
// "x" and gains one "x" per call, so "xx" proves a single call.
TEST_F(RunProgram, LetsAScriptDecideOnce) {
  for (const int code : {0, 1}) {
    TTestRun run(
        Format(uR"(
      var Runs = x
      command.run Command="exit %d" OnInterpretResult="Runs = Runs + 'x'; ActionResult = !ActionResult;")",
               code));
    EXPECT_EQ(run.Build(), code == 1) << run;
    EXPECT_EQ(run[u"Runs"], u"xx");
  }
}

using RunCommand = TPackageTest;

TEST_F(RunCommand, HandsItsTextWholeToTheShell) {
  TTestRun run(uR"(command.run Command="echo ""a  b"" | tr a X; exit 3")");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), Contains(u"X  b"));
  EXPECT_THAT(run.Errors(), ElementsAre(u"Program returned code  : 3"));

  // The outline's \n splits the command into two lines, and $$( becomes $(. The first line writes
  // the three bytes a\b to "one"; "> two" joins the end of the second, so only the count 3 goes to
  // "two".
  Succeeds(
      uR"x(command.run Command="printf '%%s' 'a\b' > one\necho $$(cat one | wc -c)" ExtraCmdLineParamsAtEnd="> two")x");
  EXPECT_EQ(ReadTestFile(u"one"), "a\\b");
  EXPECT_EQ(ReadTestFile(u"two"), "3\n");
  // As a shell option, -e ends the run at "false". Without it the code of "true" would count and
  // the build would pass.
  Fails(u"command.run Command=\"false; true\" ExtraCmdLineParamsAtStart=-e");
}

TEST_F(RunCommand, QuotesOnlyTheBarePathOfABatchFile) {
  WriteStandIn(u"a b/run.bat");
  WriteStandIn(u"a b/run.sh");
  // A shell splits an unquoted path at its blank. The bare .bat path gets through, while an added
  // argument or the .sh ending leaves the text as it is, and the command is not found.
  Succeeds(u"command.run Command=\"%TestFolder%/a b/run.bat\"");
  Fails(u"command.run Command=\"%TestFolder%/a b/run.bat x\"");
  Fails(u"command.run Command=\"%TestFolder%/a b/run.sh\"");
}

using RunScript = TPackageTest;

TEST_F(RunScript, TakesItsOutcomeFromTheScript) {
  EXPECT_THAT(Succeeds(u"script.run OnExecute=\"Action.Echo('root ' + HKEY_USERS + ' ' + rtDWord);\""),
              Contains(u"root 2147483651 2"));
  EXPECT_THAT(Fails(u"script.run OnExecute=\"ActionResult = false;\""), ElementsAre());
  Fails(u"script.run OnExecute=\"throw 1;\"");
}

using ShellExecute = TPackageTest;

TEST_F(ShellExecute, HandsAnAbsolutePathToTheToolOfTheVerb) {
  WriteStandIn(u"bin/xdg-open");
  // A name that starts with a dash and holds a blank could pass for an option or fall into two
  // arguments; one argument with the absolute path avoids both.
  WriteTestFile(u"-a b.txt");
  // The build sets it: each new build gives the environment back the values that the process started with.
  const auto onlyOurTools = [](StringView action) {
    return u"variable.set VariableName=PATH NewValue=%TestFolder%/bin ForceType=ftString\n" + action;
  };
  Succeeds(onlyOurTools(u"shell.execute FileSpec=\"-a b.txt\" Action=open WaitForCompletion=true"));
  EXPECT_THAT(Fails(onlyOurTools(u"shell.execute FileSpec=\"-a b.txt\"")),
              ElementsAre(u"ShellExecute Failed with error: No such file or directory"));
  EXPECT_EQ(FromUtf8(ReadTestFile(u"args")), u"[" + TestPath(u"-a b.txt") + u"]");

  EXPECT_THAT(Fails(u"shell.execute FileSpec=\"-a b.txt\" Action=find"),
              ElementsAre(BeginsWith(u"ShellExecute Failed with error: ")));
  EXPECT_THAT(Fails(u"shell.execute FileSpec=gone FileSpec=*.txt"), ElementsAre(u"File does not exist: gone"));
  Succeeds(u"shell.execute FileSpec=bin/xdg-open Action=open Parameters=\"x \"\"y z\"\"\" WaitForCompletion=true");
  EXPECT_EQ(ReadTestFile(u"args"), "[x][y z]");
}

using CloseProcess = TPackageTest;

TEST_F(CloseProcess, KillsOnlyWhatDoesNotEndInTime) {
  const Os::TChildProcess willing({.Program = u"sleep", .Arguments = {u"600"}});
  EXPECT_THAT(Succeeds(Format(u"process.close ProcessID=%d Timeout=true TimeoutLimit=600", willing.Id())),
              Not(Contains(HasText(u"Timed out"))));
  // A process ended by a signal reports 128 plus the signal's number: 15 is TERM, 9 is KILL.
  EXPECT_EQ(willing.ExitCode(), 128 + 15);

  Sh("mkfifo ready");
  // The trap is set before the echo, and opening the fifo blocks until "cat ready" reads it, so
  // the close request cannot arrive before TERM is ignored. An ignored signal stays ignored across
  // exec, so it takes KILL to end the sleep.
  const Os::TChildProcess stubborn(
      {.Program = u"sh", .Arguments = {u"-c", u"trap '' TERM; echo > ready; exec sleep 600"}});
  Sh("cat ready");
  EXPECT_THAT(Succeeds(Format(u"process.close ProcessID=%d Timeout=true TimeoutLimit=0", stubborn.Id())),
              Contains(u"Timed out waiting for process to close. Terminating process."));
  EXPECT_EQ(stubborn.WaitFor(), 128 + 9);
}

TEST_F(CloseProcess, RefusesWhatIsNoOtherProcess) {
  EXPECT_THAT(Fails(u"process.close ProcessID=abc"), ElementsAre(u"Invalid Process ID : 99999999"));
  // To kill(), 0 means the caller's process group and -1 each process it may signal, so neither
  // may get that far; the last id is the test itself.
  for (const int id : {0, -1, 99999998, getpid()}) {
    EXPECT_THAT(Fails(Format(u"process.close ProcessID=%d", id)),
                ElementsAre(u"A window handle for the desired process ID could not be found."));
  }
}

}  // namespace
}  // namespace Norvik::FilePackage
