// These run the program, in the test's folder.

#include "Core/Packages/PackagesList.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Format.h"
#include "ProjectText.h"
#include "Support/Swapper.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;
using testing::AllOf;
using testing::AllOfArray;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The message goes in without quotes, so a caller whose message needs them brings its own, as
// Raise("\"%Errors%\"") does. What stands in more follows the semicolon as further properties:
// Raise("boom", "actionlogtitle = Parse") gives the body "exceptionmessage = boom;actionlogtitle =
// Parse".
string Raise(const string& message, const string& more = {}) {
  return Object("action.raise", "exceptionmessage = " + message + ";" + more);
}

/// An action that does nothing but show its title.
string Titled(const string& title) {
  // A Try block takes three actions, and without this property the Finally and the End would add
  // lines of their own to the log. With both hidden the output holds the title alone, which the
  // tests that compare whole lines of output count on.
  const string hidden = "hideactionfromlog = true";
  return Object("action.try", "actionlogtitle = \"" + title + "\"") + Object("action.finally", hidden) +
         Object("action.end", hidden);
}

// The name serves as the targetid too, so that other objects can point at a target by the name
// that the test reads: "actionlistid = Inner" or "targetid = Idle". Empty actions still give a
// root action, one with nothing in it, which is how the tests make a target that has no action to
// run. What more holds lands beside the root action, as dependencies and parameters must.
string Target(const string& name, const string& actions, const string& more = {}) {
  return Object("target", "name = " + name + ";targetid = " + name + ";" + Object("rootaction", actions) + more);
}

// With no second argument the variable has no default value. Many tests below count on that:
// Variable("Out") is the empty reference that turns "%Out%/etc" into "/etc".
string Variable(const string& name, const string& more = {}) {
  return Object("variable", "name = " + name + ";" + more);
}

// The actions become the target "Default", and the runs that pass no --target expect that one to
// run. Further targets come after it, so a test that adds some keeps its first target unchanged.
// The file is the name with ".czp8", and czcmd puts its log and its information file beside it
// under the same stem, with the endings ".czl8" and ".czpInf".
void WriteProject(const string& name, const string& actions, const string& variables = {}, const string& targets = {}) {
  WriteTestFile(FromUtf8(name + ".czp8"), Object("project", Object("targets", Target("Default", actions) + targets) +
                                                                Object("variables", variables)));
}

// The arguments are pasted into a shell command as they are. A caller can therefore add
// redirections, as in " >/dev/null", but must quote a path that may hold blanks. Nothing is put
// between the two parts, so the blank that separates them has to come from the end of Program().
TShellResult Czcmd(const string& arguments) { return Shell(Program() + arguments); }
string Hello() { return "'" + ToUtf8(SourcePath(u"Examples/Hello.czp8")) + "'"; }

// Answers with the output of sqlite3, so an expected count carries its line break, as in "3\n". A
// build that began but whose end was not written has no EndTime above zero and is not counted,
// which lets the tests tell a log that was closed from one that was dropped halfway.
string EndedBuilds(const string& archive) {
  return Shell("sqlite3 '" + archive + "' 'select count(*) from CZBuildHistory where EndTime > 0'").Output;
}

// The folder has a percent sign and the file a blank in its name. The percent sign also marks a
// reference in a project, so a path that went through expansion by mistake would come out changed,
// and the checks on the files beside the project would fail.
TEST(Czcmd, RunsTheExampleAndRecordsEachBuild) {
  const string folder = ToUtf8(TestPath(u"100%x"));
  Shell("mkdir 100%x && cp " + Hello() + " '100%x/My Build.czp8'");
  const TShellResult plain = Czcmd("'" + folder + "/My Build.czp8'");
  EXPECT_EQ(plain.Status, 0);
  EXPECT_THAT(plain.Output, StartsWith("Target Default\n  Greet World\n    Variable Greeting set to: Hello, World!\n"
                                       "    Success\n\nBuild succeeded after "));

  // Each line of an arguments file is one argument, so the blank in "My Build.czp8" needs no
  // quotes here. The variable's name ends at the first equals sign after "--var=": "Name=a=b" sets
  // Name to "a=b", which the greeting then shows.
  WriteTestFile(u"arguments", "--var=Name=a=b\n100%x/My Build.czp8\n");
  EXPECT_THAT(Czcmd("--file=arguments").Output, HasSubstr("Hello, a=b!"));
  EXPECT_THAT(Czcmd("--file=arguments --quiet").Output, StartsWith("Build succeeded"));
  EXPECT_EQ(Czcmd("--file=arguments --log=temp").Status, 0);
  // Four builds ran, but three are counted: the plain one, the one with the arguments file and the
  // quiet one. The fourth had --log=temp, so its history did not go into the log beside the
  // project.
  EXPECT_EQ(EndedBuilds(folder + "/My Build.czl8"), "3\n");
  // The first listing shows that a build leaves just its log and its information file beside the
  // project. The second adds nothing to the output as long as the temporary log of the --log=temp
  // run is gone from the temporary folder.
  EXPECT_EQ(Shell("ls 100%x; ls $TMPDIR | grep CZTemp").Output, "My Build.czl8\nMy Build.czp8\nMy Build.czpInf\n");
}

// The test first writes every input, then runs a table of command lines, each with its exit status
// and a part of what it must say on standard error. A new case needs its input written before the
// loop and a row in the table.
TEST(Czcmd, TheStatusAndStandardErrorSayWhatWentWrong) {
  // This project serves most of the rows. N is an integer, so "--var=N=secret" cannot be
  // converted; M is a macro, which --var may not set; Idle has no action, so asking for it gives
  // status 23.
  WriteProject("ok", Titled("fine"),
               Variable("N", "variabletype = btInteger;defaultvalue = 1") + Variable("M", "ismacro = true"),
               Target("Idle", {}));
  WriteProject("raise", Raise("boom"));
  WriteProject("unknown", Object("action.nope"));
  WriteProject("open", Object("action.try"));
  WriteProject("empty", {});
  // A is written with B and B with A, so neither can be expanded to an end. The build must stop
  // with status 14 instead of going round.
  WriteProject("circle", Titled("x"), Variable("A", "defaultvalue = %B%") + Variable("B", "defaultvalue = %A%"));
  const string dependency = Object("target.dependencies", Object("target.dependency", "targetid = Idle"));
  // Default has a dependency with an action but none of its own. The message in the table says why
  // that is not enough: dependencies run only ahead of an action of the target itself.
  WriteTestFile(u"waiting.czp8",
                Object("project", Object("targets", Target("Default", {}, dependency) + Target("Idle", Titled("x")))));
  WriteTestFile(u"damaged.czp8", "project\nbegin\n");
  // As an arguments file this names itself, which gives status 17. The table also hands it to
  // --triggers, where it is a file that exists but holds no list of triggers, which gives status
  // 2.
  WriteTestFile(u"self", "--file=self");
  // The version is 2 as a number but not as text. The expected message shows "[2]" against
  // "[2.0]", so the comparison is one of the written form.
  WriteTestFile(u"v2.xml", "<context context-major-version='2.0'/>");
  Shell("cp ok.czp8 readonly.czp8 && touch readonly.czl8 && chmod a-w readonly.czl8");
  // A folder takes the place where the information file belongs, so the build itself can run but
  // saving that file fails, which has a status of its own, 21.
  Shell("cp ok.czp8 info.czp8 && mkdir info.czpInf");
  // Inputs that would grow without bound: a packed entry of 20 MB of zeros, values that each name the next twice,
  // argument files that each name the next twice, and files of 2 GB that hold nothing.
  Shell("head -c 20000000 /dev/zero | zip -q bomb.czz8 -");
  // The files made by truncate are sparse: they report 2 GB but take up next to no room on the
  // disk. A reader that checks the size, or stops at its limit, answers at once, while one that
  // read them whole would need 2 GB of memory.
  Shell("truncate -s 2G huge.czp8 huge.xml && cp ok.czp8 config.czp8 && truncate -s 2G config.czlcfg");
  string doubling = Variable("V28", "defaultvalue = x");
  // V0 is written as %V1%%V1%, V1 as %V2%%V2% and so on up to V28, which is "x". Each step doubles
  // the text, so V0 would have 2 to the power of 28, that is 268435456 characters, four times the
  // limit of 67108864 that the message names.
  for (int i = 0; i < 28; ++i) {
    const string next = "%V" + std::to_string(i + 1) + "%";
    doubling += Variable("V" + std::to_string(i), "defaultvalue = " + next + next);
  }
  WriteProject("doubling", Titled("x"), doubling);
  // args0 names args1 twice, and so on down to args20. No file names itself, so the check for
  // recursion does not catch this, yet reading it to the end would open 2 to the power of 21 less
  // one, or 2097151 files. It is the count of at most 1000 files that has to end it.
  WriteTestFile(u"args20", "--quiet\n");
  for (int i = 0; i < 20; ++i) {
    const string next = "--file=args" + std::to_string(i + 1) + "\n";
    WriteTestFile(Format(u"args%d", i), next + next);
  }

  // Each row holds the arguments, the status and a part of the message. An empty message asks for
  // a silent standard error: "--nope --help" succeeds because help wins over the unknown option,
  // and raise.czp8 tells its failure on standard output, as any failed build does.
  const std::tuple<string, int, string> cases[] = {
      {"--nope --help", 0, ""},
      {"raise.czp8", 1, ""},
      {"ok.czp8 --nope", 2, "--nope"},
      {"", 2, "<project>"},
      {"ok.czp8 --target=Nope", 2, "Nope"},
      {"ok.czp8 --export=log.pdf", 2, "log.pdf"},
      {"ok.czp8 --timeout=-1", 2, "timeout"},
      {"ok.czp8 --context=v2.xml", 2, "Expected Tolvane Context version [2] but file is version [2.0]."},
      {"ok.czp8 --triggers=self", 2, "self"},
      {"ok.czp8 --context=gone", 3, "gone"},
      {"gone.czp8", 3, "gone.czp8"},
      {"readonly.czp8", 5, "Log file is read only: "},
      {"ok.czp8 --export=/dev/null/log.txt", 5, "log.txt"},
      {"damaged.czp8", 9, "damaged.czp8"},
      {"unknown.czp8", 9, "action.nope"},
      {"open.czp8", 11, "Default: Try: "},
      {"ok.czp8 --var=Nope=secret", 14, "Nope"},
      {"ok.czp8 --var=N=secret", 14, "variable N"},
      {"ok.czp8 --var=M=secret", 14, "macro"},
      {"ok.czp8 --var=secret", 14, "NAME=VALUE"},
      {"circle.czp8", 14, "czcmd: "},
      {"--file=gone", 16, "gone"},
      {"--file=self", 17, "recursive parameter file"},
      {"ok.czp8 --file=args0", 17, "is not read: a command line reads at most 1000 parameter files"},
      {"bomb.czz8", 9, "bomb.czz8 is refused: its entry \"-\" unpacks to 20000000 bytes"},
      {"ok.czp8 --file=/dev/zero", 17, "\"/dev/zero\". It holds more than 16 MB, the most for a file of arguments"},
      {"huge.czp8", 9, "huge.czp8\". It holds more than 128 MB, the most for a project"},
      {"ok.czp8 --context=huge.xml", 2, "\"huge.xml\". It holds more than 64 MB, the most for a CI context file"},
      {"ok.czp8 --triggers=huge.xml", 2,
       "\"huge.xml\". It holds more than 64 MB, the most for a list of trigger files"},
      {"config.czp8 --log=config", 5, "config.czlcfg\". It holds more than 64 MB, the most for an ini file"},
      {"doubling.czp8", 14, "builds a text of more than 67108864 characters"},
      {"info.czp8", 21, "Unable to save project information: "},
      {"empty.czp8", 23, "Default"},
      {"ok.czp8 --target=idle", 23, "Idle"},
      {"waiting.czp8", 23, "Default has no action to run. Its dependencies run only before an action of its own"},
  };
  for (const auto& [arguments, status, message] : cases) {
    // Standard output is thrown away inside the command, so what Output holds here is standard
    // error alone. That is what lets the checks below tell the two streams apart.
    const TShellResult result = Czcmd(arguments + " >/dev/null");
    EXPECT_EQ(result.Status, status) << arguments;
    // The word "secret" is the value in the rows that set a variable wrongly. A message may name
    // the variable, but the value could be a password, so it must not be repeated.
    EXPECT_THAT(result.Output, AllOf(HasSubstr(message), Not(HasSubstr("secret")))) << arguments;
    // HasSubstr("") matches any text, so a row with an empty message would pass the check above
    // whatever was said. Comparing the two for emptiness closes that gap in both directions.
    EXPECT_EQ(result.Output.empty(), message.empty()) << arguments;
  }
}

// Each level of depth indents by two blanks: the target at 0, the call at 2, the called target at
// 4, its actions at 6 and an error below its action at 8. "Fails" is hidden from the log by its
// own property, but it appears once it has an error to show.
TEST(Czcmd, PrintsByDepthAndShowsAHiddenActionOnlyWhenItFails) {
  const string hidden = "hideactionfromlog = true;";
  WriteProject("p", Object("action.target.execute", "actionlistid = Inner;actionlogtitle = Call"), {},
               Target("Inner", Titled("Fine") + Raise("boom", hidden + "actionlogtitle = Fails")));
  const string output = Czcmd("p.czp8").Output;
  EXPECT_THAT(output, StartsWith("Target Default\n  Call\n    Running Target : Inner\n    Target Inner\n      Fine\n   "
                                 "   Fails\n        error: boom\n"));
  EXPECT_THAT(output, ContainsRegex("Build failed after .* s.\nFailed action: Fails\n  boom\n$"));
  // Quiet drops the titles and the indentation, so an error line has to carry the title of its
  // action in front, "Fails: error: boom", or nobody could tell where it came from.
  EXPECT_THAT(Czcmd("p.czp8 --quiet").Output, StartsWith("Fails: error: boom\n"));

  // The script sets its result to false and logs nothing. The action then fails without an error
  // to repeat, so the summary has to say so in words rather than end with the bare title.
  WriteProject("quiet", Object("action.script.run",
                               "description = Check;" + Object("action.script",
                                                               "name = OnExecute;scriptlanguage = "
                                                               "JavaScript;script = \"ActionResult = false\"")));
  EXPECT_THAT(
      Czcmd("quiet.czp8").Output,
      ContainsRegex("Failed action: Check\n  It logged no error, as when one of its scripts answers false.\n$"));

  // The target runs itself. The limit on the call stack must turn that into an ordinary failed
  // action with a message, before the process runs out of its own stack.
  WriteProject("endless", Object("action.target.execute", "actionlistid = Default"));
  EXPECT_THAT(Czcmd("endless.czp8").Output,
              HasSubstr("Failed action: Run Target [ Default ]\n  Error: Call stack limit has been reached!\n"));

  // A title of many lines names the action by its first, and the errors follow once.
  WriteProject("caught",
               Object("action.try", Object("action.command.run",
                                           "command = \"echo a.c:1: one >&2 && echo a.c:2: two >&2 && echo a.c:3: "
                                           "three >&2 && false\"")) +
                   Object("action.catch", "errorsvariablename = Errors;" + Raise("\"%Errors%\"")) +
                   Object("action.end"),
               Variable("Errors"));
  // The summary is cut off from the log above it, which shows the same lines as they arrive.
  // Without the cut, the pattern could match there. If "Build failed" is absent, find gives npos
  // and substr throws, which fails the test as well.
  const string caught = Czcmd("caught.czp8").Output;
  EXPECT_THAT(caught.substr(caught.find("Build failed")),
              ContainsRegex("\nFailed action: Raise Exception \\[a.c:1: one\n  a.c:1: one\n  a.c:2: two\n  a.c:3: "
                            "three\n  Program returned code  : 1\n$"));
}

TEST(Czcmd, ASilentFailureEndsTheSummaryWithTheLastLinesThatItLogged) {
  // Builds a project whose script logs as the caller says and then sets ActionResult to false, so
  // that the action fails without an error. The closing statement is appended after a blank, so
  // the script passed in must end where a new statement may begin. It can use LF, which is defined
  // ahead of it.
  const auto failing = [](const string& name, const string& script) {
    WriteProject(name,
                 Object("action.script.run",
                        "description = Check;" + Object("action.script",
                                                        "name = OnExecute;scriptlanguage = JavaScript;script = \"var "
                                                        "LF = String.fromCharCode(10); " +
                                                            script + " ActionResult = false\"")));
  };
  // Blank lines and trailing blanks count for nothing.
  // (The project's ";" become line breaks.)
  failing("many", "var i = 0; while (i < 30) { i++; Action.SendLogMessage('line ' + i + '  ' + LF + LF + '  ', 0) }");
  // Of a message longer than the others, the last lines.
  failing("long",
          "var long = ''; while (long.length < 500) long += 'x'; var text = ''; var i = 0; while (i < 12) { i++; "
          "text += 'b' + i + long + LF }; Action.SendLogMessage('a', 0); Action.SendLogMessage(text, 0);");
  string many, lines;
  for (int i = 21; i <= 30; ++i) many += "  line " + std::to_string(i) + "\n";
  for (int i = 3; i <= 12; ++i) lines += "  b" + std::to_string(i) + string(500, 'x') + "\n";
  EXPECT_THAT(Czcmd("many.czp8").Output, EndsWith("Failed action: Check\n" + many));
  EXPECT_THAT(Czcmd("--quiet long.czp8").Output, EndsWith("Failed action: Check\n" + lines));
}

TEST(Czcmd, AFailedProgramIsToldByWhatItSaidAndAMissingOneByWhereItWasLookedFor) {
  // ninja relays gcc's errors on its standard output, which the log shows far above the summary.
  Shell(
      "printf 'int main(void) { return x; }\\n' > a.c && printf 'rule cc\\n  command = gcc -c $in -o $out\\nbuild a.o: "
      "cc a.c\\n' > build.ninja");
  // gcc is started by ninja, so czcmd sees its errors as ninja's plain output and not as errors of
  // the log. Under --quiet that output is not shown, which leaves the exit code as the one error
  // line, and the summary must then supply the lines that explain it.
  WriteProject("compile", Object("action.program.run", "description = Compile;programname = ninja"));
  const string compiled = Czcmd("--quiet compile.czp8").Output;
  EXPECT_THAT(compiled, StartsWith("Compile: error: Program returned code  : 1\nBuild failed after "));
  // The summary is taken on its own, because the order within it matters: the title, the return
  // code, then the program's last lines, further indented. Column 25 in the expected text is where
  // the undeclared x stands in "int main(void) { return x; }".
  const string summary = compiled.substr(compiled.find("Failed action: "));
  EXPECT_THAT(summary, AllOf(StartsWith("Failed action: Compile\n  Program returned code  : 1\n  Last lines of its "
                                        "output:\n    "),
                             HasSubstr("\n    a.c:1:25: error: "),
                             EndsWith("\n    ninja: build stopped: subcommand failed.\n")));

  // A Catch passes the reason on.
  WriteProject("missing",
               Object("action.try", Object("action.program.run", "programname = cmake")) +
                   Object("action.catch", "errorsvariablename = Errors;" + Raise("\"%Errors%\"")) +
                   Object("action.end"),
               Variable("Errors"));
  // The assignment before the program applies to this one command, so cmake is looked for in a
  // folder that does not exist. The Catch raises the text it stored in Errors, and the folder
  // searched must still be in that text when the outer summary prints it.
  EXPECT_THAT(Shell("PATH=/nowhere " + Program() + "missing.czp8").Output,
              EndsWith("\n  Failed to execute program. Error : No such file or directory: no program \"cmake\" in "
                       "PATH=/nowhere\n"));
}

TEST(Czcmd, UnderQuietEachErrorOfABuildThatSucceedsNamesItsAction) {
  // old.c is dated 2001 and newer.c is new, so the check finds nothing newer than its reference
  // and fails, and gone.c, which does not exist, adds an error before that. Neither failure ends
  // the build, as the quiet output below shows, which is what the test needs: errors without a
  // failed build.
  Shell("touch -d 2001-01-01 old.c && touch newer.c");
  // Three sources of messages follow each other: a check that logs two errors, a raise inside a
  // Try, and a script. In the script's calls the second argument is the kind of message: the
  // expected output shows 3 as an error and 2 as a warning. The title changes between the two
  // calls, so the lines begin with "First" and "Second".
  WriteProject("unchanged", Object("action.filedependency.check",
                                   "description = Sources;filenames = \"old.c\" + \"gone.c\";matchmode = "
                                   "dmFileFolderNewest;datefilefolderpath = newer.c") +
                                Object("action.try", Raise("boom", "actionlogtitle = Parse")) + Object("action.catch") +
                                Object("action.end") +
                                // One whose title changes between its messages names itself as it is called then.
                                Object("action.script.run",
                                       "actionlogtitle = First;" +
                                           Object("action.script",
                                                  "name = OnExecute;scriptlanguage = JavaScript;script = "
                                                  "\"Action.SendLogMessage('one', 3)\" +;\"Action.ActionLogTitle = "
                                                  "'Second'\" +;\"Action.SendLogMessage('two', 2)\"")));
  EXPECT_THAT(Czcmd("--quiet unchanged.czp8").Output,
              StartsWith("Sources: error: File not found : gone.c\nSources: error: No files are newer than "
                         "dependency\nParse: error: boom\nFirst: error: one\nSecond: warning: two\nBuild succeeded "
                         "after "));
}

// Each project below has one kind of mistake in it, and the table further down gives the status
// and the words that must lead its author to the place. The messages carry line numbers, which
// follow from how Object lays out its blocks, two lines to open each one.
TEST(Czcmd, ANewcomersMistakesGetMessagesThatSayWhereAndWhat) {
  const string x = Variable("X");
  // The block of the action lacks its "end", so that the variables become a part of the targets.
  string open =
      Object("project", Object("targets", Target("Default", Object("action.variable.set", "variablename = X"))) +
                            Object("variables", x));
  // The search starts at "variablename", so the "end" it finds is the one that closes the action,
  // and 4 is the length of "end\n". Each later "end" then closes one block further in than it
  // should: the one meant for the targets closes the target, and "variables" begins while
  // "targets" is still open, which is what the message must say.
  open.erase(open.find("end\n", open.find("variablename")), 4);
  WriteTestFile(u"open.czp8", open);
  WriteProject("misspelt",
               Object("action.variable.set", "variablename = X;actionlogtitel = T;newvalu = set;descripton = d"), x);
  WriteProject("type", Object("action.stack-queue.iterater"));
  // An action that succeeds and does nothing else of note. The projects that share it differ in
  // the one mistake planted beside it, so a failure can come from that mistake alone.
  const string setX = Object("action.variable.set", "variablename = X");
  WriteProject("dependency", setX, x,
               Object("target", "name = Later;" +
                                    Object("target.dependencies", Object("target.dependency", "targetid = Compil")) +
                                    Object("rootaction", setX)));
  // No credential is stored for this application, so the failure is one of looking up, and the
  // message has to name what was looked for.
  WriteProject("credential",
               Object("action.windows.cred.read", "application = nowhere;usernamevariable = X;secretvariable = X"), x);
  // The action is told to keep its status messages to itself, but the summary must still give the
  // reason why the build failed.
  WriteProject("suppressed", Raise("boom", "suppressstatusmessages = true"));
  // The last "end" is missing, and in another file a quote is never closed.
  WriteProject("unended", setX, x);
  string unended = ReadTestFile(u"unended.czp8");
  WriteTestFile(u"unended.czp8", unended.substr(0, unended.rfind("end")));
  WriteProject("quote", Object("action.variable.set", "variablename = X;newvalue = \"open"), x);
  // A quote that its line does not close is closed by the next one, and the error follows on that line.
  WriteProject("quotes", Object("action.variable.set", "variablename = X;actionlogtitle = \"Set;newvalue = \"a b\""),
               x);
  // Verison is close enough to Version for a suggestion, while Xyzzy resembles neither variable
  // and gets the plain message. The pair of rows in the table keeps the suggestion from turning up
  // where it would mislead.
  WriteProject("version", setX, x + Variable("Version"));
  // The folder below the project does not exist, so the set is empty and failifnofiles makes that
  // an error. The expected text has two lines, since "no files found" alone would not tell a
  // missing folder from a pattern that matches nothing.
  WriteProject("fewfiles",
               Object("action.fileset.define", "filesetname = S;failifnofiles = true;" +
                                                   Object("fileset", "basedirectory = \"%CZPROJECTDIR%/nowhere\"")));
  // A comment counts as no action to run, so a target that holds only this one is refused with
  // status 23 before any build starts, with a message that explains why.
  WriteProject("comment", Object("action.comment", "description = later"));
  // The Try fails with "a" and its Catch fails with "b". The build ends because of "b", but the
  // first failure is what the reader has to know about, so the summary must carry both.
  WriteProject("cleanup", Object("action.try", Raise("a")) + Object("action.catch", Raise("b")) + Object("action.end"));
  // The section to read is not given. That is found before the build runs, which shows in the
  // status, 11 and not 1, and in the prefix "czcmd: " with the line of the action.
  WriteProject("unset", Object("action.ini.read", "inifile = a.ini;valuename = v;variablename = X"), x);
  // REPO refers to REPO_URL, which no variable defines. The message quotes the whole value and
  // marks the spot within it, as one value may hold several references.
  WriteProject("reference", setX, x + Variable("REPO", "defaultvalue = \"file://%REPO_URL%/trunk\""));
  // svn leaves the files of a work copy read-only.
  Shell(
      "svnadmin create repo && echo x > f && svn import -q -m i f file://$PWD/repo/f && svn checkout -q "
      "file://$PWD/repo wc");
  WriteProject("workcopy", Object("action.directory.delete", "fileordirectory = wc;deletetree = true"));
  // The words are unknown but do not count as a failure here; what fails is writing the list of
  // them, as the folder "nowhere" does not exist. The message must name that file.
  WriteProject("words", Object("action.spelling.check",
                               "source = scText;sourcetext = \"Qwzx vbnq\";failifunknownwordsfound = false;"
                               "writeunknownwordstofile = true;unknownwordfile = nowhere/words.txt"));

  // Each is skipped, and the build runs as it would without it.
  const auto warning = [](int line, const string& name, const string& nearest) {
    // Gives the full line that czcmd prints for one skipped property of misspelt.czp8. The calls
    // below are joined in the order of the lines, so the check also asserts that the warnings come
    // in that order and ahead of the build's own output.
    return "warning: " + ToUtf8(TestPath(u"misspelt.czp8")) + ", line " + std::to_string(line) +
           ": action.variable.set has no property \"" + name + "\" (did you mean \"" + nearest +
           "\"?); it is skipped.\n";
  };
  const std::tuple<string, int, string> cases[] = {
      {"open.czp8", 9,
       ToUtf8(TestPath(u"open.czp8")) +
           ", line 3: the block \"targets\" that begins here is still open where \"variables\" begins at line 20; "
           "an \"end\" is probably missing in it.\n"},
      {"misspelt.czp8", 0,
       warning(14, "actionlogtitel", "actionlogtitle") + warning(15, "newvalu", "newvalue") +
           warning(16, "descripton", "description") + "Target Default\n  Set Variable X to [  ]\n"},
      {"type.czp8", 9,
       "class : action.stack-queue.iterater not registered (" + ToUtf8(TestPath(u"type.czp8")) +
           ", line 11; did you mean \"action.stack-queue.iterator\"?)\n"},
      {"dependency.czp8 --target=Later", 7,
       "Target [Compil] not found in Target Collection provided (a dependency of [Later])\n"},
      {"credential.czp8", 1,
       "Failed action: Windows Cred Manager Read\n  The credential store holds no credential for nowhere\n"},
      {"suppressed.czp8", 1, "Failed action: Raise Exception [boom]\n  boom\n"},
      {"cleanup.czp8", 1,
       "Failed action: Raise Exception [b]\n  b\n  This failed while a Catch handled the failure of Raise Exception "
       "[a]: a\n"},
      {"unended.czp8", 9,
       ToUtf8(TestPath(u"unended.czp8")) + ", line 1: the block \"project\" that begins here is still open at the "
                                           "end of the file; an \"end\" is probably missing.\n"},
      {"quote.czp8", 9, ToUtf8(TestPath(u"quote.czp8")) + ", line 14: the quote that opens here is never closed.\n"},
      {"quotes.czp8", 9,
       "cannot be loaded: " + ToUtf8(TestPath(u"quotes.czp8")) +
           ", line 14: the quote that opens here is not closed on its line, so it takes the text up to the quote at "
           "line 15.\nError parsing project. Errors Reported: Error 1 [15]"},
      {"version.czp8 --var=Verison=1.3", 14,
       "The variable Verison cannot be set: the project does not define it (did you mean \"Version\"?)\n"},
      {"version.czp8 --var=Xyzzy=1", 14, "The variable Xyzzy cannot be set: the project does not define it\n"},
      {"fewfiles.czp8", 1,
       "  Unable to define fileset, no files found.\n  The base directory " + ToUtf8(TestPath(u"nowhere")) +
           " does not exist\n"},
      {"comment.czp8", 23, "The target Default has no action to run: a comment or a disabled action never runs\n"},
      // What is found after the load names the line of the object that holds it, as a warning does.
      {"unset.czp8", 11,
       "czcmd: " + ToUtf8(TestPath(u"unset.czp8")) +
           ", line 11: Default: Read Ini File [ a.ini ]: Section: The section has not been set\n"},
      {"reference.czp8", 14,
       "czcmd: " + ToUtf8(TestPath(u"reference.czp8")) +
           ", line 28: The default value of REPO cannot be expanded: [Expression Error]: Variable\\Object "
           "\"REPO_URL\" does not exist! [file://%REPO_URL‸%/trunk]\n"},
      {"workcopy.czp8", 1, "Permission denied\n  The file is read-only: set DeleteReadOnly to delete such files too\n"},
      {"words.czp8", 1, "  Unable to write the unknown words to the file nowhere/words.txt : "},
  };
  // The log goes to a temporary file for these runs, so they leave none beside the projects.
  // Standard error is not split off here as it is in the table of statuses, so a message may come
  // from either stream.
  for (const auto& [arguments, status, message] : cases) {
    const TShellResult result = Czcmd("--log=temp " + arguments);
    EXPECT_EQ(result.Status, status) << arguments;
    // Once a message has said what is wrong, the words of the objects that met the mistake add nothing.
    EXPECT_THAT(result.Output,
                AllOf(HasSubstr(message), Not(HasSubstr("logged no error")), Not(HasSubstr("Attempting to add"))))
        << arguments;
  }
}

// Three sources set the variables. Kept is set by --var and by the context and takes the value of
// --var; Ci comes from the context alone; Pw is a password. The context also has a variable that
// the project does not define, which must do no harm.
TEST(Czcmd, VariablesComeFromTheContextAndTheArgumentsAndPersistAfterAFailure) {
  WriteProject("p", Titled("%Kept% %Ci% %ISCONSOLEBUILD% %ISINTERACTIVEBUILD% %Pw%") + Raise("%Pw%"),
               Variable("Kept", "ispersistent = true") + Variable("Ci") + Variable("Pw", "variabletype = btPassword"));
  WriteTestFile(u"context.xml", R"(<context context-major-version="2"><variables autoLoadVariables="true">
      <variable name="ci">server</variable><variable name="Kept">overruled</variable><variable name="Other"/></variables></context>)");
  // The name is written "kept" here and "ci" in the context, while the project has Kept and Ci, so
  // names must match without regard to case. The build is made to fail so that the second run can
  // show that a persistent variable is saved after a failure too.
  const TShellResult first = Czcmd("p.czp8 --var=kept=mine --var=Pw=hunter2 --context=context.xml --export=l.xml");
  EXPECT_EQ(first.Status, 1);
  EXPECT_THAT(first.Output, AllOf(HasSubstr("mine server True False *****"), Not(HasSubstr("hunter2"))));
  // The chain of commands succeeds if the exported log is well-formed XML, holds the title, and
  // the password is in none of the export, the project, the log and the information file. The
  // option -a makes grep search the binary log as text.
  EXPECT_EQ(Shell("xmllint --noout l.xml && grep -q 'mine server' l.xml && ! grep -a hunter2 l.xml p.cz*").Status, 0);
  // The information file is converted to UTF-8 before the search, so the pattern can be matched as
  // plain bytes. "[^/]*" cannot cross the slash of a closing tag, which keeps the match within the
  // value of LastBuildState.
  EXPECT_THAT(Shell("xmllint --encode UTF-8 p.czpInf").Output, ContainsRegex("LastBuildState[^/]*False"));
  // The second run gets neither --var nor the context. Kept has its saved value, and Ci is empty
  // again, which leaves the two blanks between "mine" and "True".
  EXPECT_THAT(Czcmd("p.czp8").Output, HasSubstr("mine  True"));
}

TEST(Czcmd, ASecretIsMaskedInTheShapesThatProgramsGiveIt) {
  // The secret has three lines with Windows line ends, and one of them has double blanks. Programs
  // rarely print such a value as it is stored: cat gives it line by line, so each line has to be
  // masked on its own and not just the text as a whole.
  WriteTestFile(u"key.txt", "Open Sesame 42\r\nline-two-secret\r\nthird  spaced  line\r\n");
  // The value takes a different shape in each step. Read Text File puts it in a password variable,
  // cat prints its lines, echo joins its words with single blanks, so that "Shut  Sesame  " comes
  // out as "Shut Sesame", and ToUpper changes its case. A search for the stored text alone would
  // miss the last two.
  WriteProject("p",
               Object("action.textfile.read", "filename = key.txt;czvariable = Pw;putcontentsinvar = true") +
                   Object("action.command.run", "command = \"cat key.txt\"") +
                   Object("action.program.run", "programname = /bin/echo;params = %Echoed%") +
                   Object("action.variable.set", "variablename = Shown;newvalue = \"up: %Pw.ToUpper%\""),
               Variable("Pw", "variabletype = btPassword") +
                   Variable("Echoed", "variabletype = btPassword;defaultvalue = \"Shut  Sesame  \"") +
                   Variable("Shown"));
  const TShellResult result = Czcmd("p.czp8 --export=l.txt");
  EXPECT_EQ(result.Status, 0);
  EXPECT_THAT(result.Output, HasSubstr("Output from /bin/sh\n        *****\n        *****\n        *****\n"));
  EXPECT_THAT(result.Output, HasSubstr("Output from /bin/echo\n        *****\n"));
  EXPECT_THAT(result.Output, HasSubstr("Variable Shown set to: up: *****\n    *****\n    *****\n"));
  // The same search runs over the exported text and over a dump of the log, and prints a count for
  // each, so "0\n0\n" means no match in either. It ignores case, as the upper-case form would be a
  // leak as well.
  const string leaks = "grep -a -i -c -e sesame -e line-two -e spaced ";
  EXPECT_EQ(Shell(leaks + "l.txt; sqlite3 p.czl8 .dump | " + leaks).Output, "0\n0\n");
}

TEST(Czcmd, AFullDiskSpoilsNoFile) {
  // The test needs a small disk of its own, which it mounts in a private namespace. Where that is
  // not permitted there is nothing to check, so it is skipped rather than failed.
  if (Shell("unshare --mount true").Status != 0) GTEST_SKIP() << "this user or container may not mount";
  // Half the size of the 400k disk, so that the copy fits in the first run, when the disk is
  // nearly empty, and fails in the second, when it is full.
  WriteTestFile(u"big", std::string(200000, 'x'));
  WriteProject("p",
               Object("action.variable.set", "variablename = Kept;newvalue = %Kept%x") +
                   Object("action.file.copy", "filespec = big;target = disk/big;ignorefailure = true") +
                   Object("action.saveproject"),
               Variable("Kept", "ispersistent = true"));
  // The order matters. The first run has room and creates the log and the saved project; removing
  // disk/big succeeds only if the copy was made; the files are then set aside, and the filler
  // takes whatever room is left. After the second run the project and its information file must
  // equal the copies, and the log must pass its check with one ended build in it.
  WriteTestFile(u"full.sh",
                "mount --make-rprivate / && mkdir disk && mount -t tmpfs -o size=400k none disk\n"
                "cp p.czp8 disk && " +
                    Program() +
                    "disk/p.czp8 > /dev/null && rm disk/big || exit\n"
                    "mkdir before && cp disk/p.* before && cat /dev/zero > disk/filler 2> /dev/null\n" +
                    Program() +
                    "disk/p.czp8; echo status $?; ls disk\n"
                    "cmp disk/p.czp8 before/p.czp8 && cmp disk/p.czpInf before/p.czpInf && sqlite3 disk/p.czl8 "
                    "'pragma integrity_check; select count(*) from CZBuildHistory where EndTime > 0'\n");
  const TShellResult result = Shell("unshare --mount sh full.sh");
  // The second build runs into the full disk three times: at the copy, at saving the project and
  // at writing the log. It must report each one and end with status 1. The listing shows that no
  // half-written file or draft stays behind.
  EXPECT_THAT(result.Output, AllOf(HasSubstr("Win32 Error : No space left on device"),
                                   HasSubstr("Cannot write file \"" + ToUtf8(TestPath(u"disk/p.czp8")) +
                                             "\". No space left on device"),
                                   HasSubstr("The log file p.czl8 could not be written. It was left in place."),
                                   HasSubstr("status 1\nfiller\np.czl8\np.czp8\np.czpInf\nok\n1\n")));
}

/// A file set that `action.fileset.deletefiles` or `.copy` can name. `patterns` and `excludes` are lists of objects.
string FileSet(const string& name, const string& base, const string& patterns, const string& excludes = {}) {
  // The base goes between quotes in the project, so a backslash in it must be doubled for the
  // project's own text. A caller that writes "%Out%\\\\" in C++ puts two backslashes in the file,
  // which czcmd reads as one.
  return Object("action.fileset.define",
                "filesetname = " + name + ";" +
                    Object("fileset", "basedirectory = \"" + base + "\";" +
                                          Object("fileset.patterns", "name = PATTERNLIST;" + patterns) +
                                          Object("fileset.patterns", "name = EXCLUDEPATTERNLIST;" + excludes)));
}

string Pattern(const string& item, const string& more = {}) {
  return Object("fileset.pattern", "item = \"" + item + "\";" + more);
}

/// A build that cleans a folder which another process keeps swapping with a link to /etc, here a filled copy bound
/// over it in a throw-away root: no clean, no delete by a mask and no delete of a file set leads out of the folder.
TEST(Czcmd, CleansNothingThroughAFolderSwappedForALink) {
  InThrowAwayRoot([] {
    Shell(
        "mkdir -p /srv/etc/sub /srv/race/folder && touch /srv/etc/a /srv/etc/sub/b && mount --bind /srv/etc /etc && "
        "ln -s /etc /srv/race/link");
    // A checksum over the sorted names below /etc, which is what a deletion would change. The
    // fixed collation makes the order the same in both calls, so equal trees give equal sums.
    const auto state = [] { return Shell("find /etc | LC_ALL=C sort | md5sum").Output; };
    const string before = state();
    string actions = FileSet("Race", "/srv/race", Pattern("/folder/*"));
    // Whether a swap falls between the moment a path is judged and the moment it is used is a
    // matter of chance. With 300 rounds of three actions the two meet often enough for the refusal
    // that is expected below to turn up.
    for (int round = 0; round < 300; ++round) {
      actions += Object("action.directory.clean", "ignorefailure = true;directory = /srv/race/folder") +
                 Object("action.file.delete", "ignorefailure = true;filespec = \"/srv/race/folder/*\"") +
                 Object("action.fileset.deletefiles", "ignorefailure = true;filesetname = Race");
    }
    WriteProject("p", actions);
    TShellResult result;
    {
      // The swapping lasts as long as this object, so the inner block ends it before the state of
      // /etc is read again. The result is declared outside the block because it is needed after
      // it.
      const TSwapper swapper("/srv/race/folder", "/srv/race/link");
      result = Czcmd("p.czp8");
    }
    EXPECT_EQ(result.Status, 0);  // each failure is ignored
    // The swaps met the build: what they pointed at /etc was refused.
    EXPECT_THAT(result.Output, AllOf(HasSubstr("Cleaning directory : /srv/race/folder"),
                                     HasSubstr("/srv/race/folder\". Operation not permitted")));
    EXPECT_EQ(state(), before);
  });
}

/// A file set below which the system's documentation is bound, in a throw-away root: FileSet Delete Files, with its
/// folders purged or its files listed through the bound folder, deletes what lies beside it and leaves it whole, as
/// Delete Tree and Clean Directory do.
TEST(Czcmd, DeletesNothingOfAFileSystemMountedBelowAFileSet) {
  InThrowAwayRoot([] {
    Shell(
        "mkdir -p /srv/site/docs /srv/site/own && touch /srv/site/a /srv/site/own/b && "
        "mount --bind /usr/share/doc /srv/site/docs");
    // What lies below /srv/site/docs is in the layer as the bound /usr/share/doc.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/srv/site"}); };
    const string before = state();
    // If the bound folder were empty there would be nothing to lose, and the comparison at the end
    // would hold whatever the build did. The assertion ends the lambda here in that case.
    ASSERT_NE(Shell("ls /srv/site/docs | head -1").Output, "");
    const string skip = "ignorefailure = true;ignoredeletefailures = true;";
    // Four ways to delete follow each other over the same folder: the files of a recursive set, a
    // set with its folders purged, Delete Tree and Clean Directory. Each goes on after a failure,
    // because the mount point below the folder cannot be removed and each has to meet it.
    WriteProject("p", FileSet("Each", "/srv/site", Pattern("*", "recurse = true")) +
                          Object("action.fileset.deletefiles", skip + "filesetname = Each") +
                          FileSet("Top", "/srv/site", Pattern("*")) +
                          Object("action.fileset.deletefiles", skip + "filesetname = Top;purgefolders = true") +
                          Object("action.directory.delete",
                                 "ignorefailure = true;fileordirectory = /srv/site;"
                                 "deletetree = true") +
                          Object("action.directory.clean", "ignorefailure = true;directory = /srv/site"));
    const TShellResult result = Czcmd("p.czp8");
    EXPECT_EQ(result.Status, 0) << result.Output;
    // This is the system's answer to an attempt to remove a mount point. Its presence shows that
    // the actions did reach the bound folder, so that the unchanged state below comes from
    // stopping there and not from passing it by.
    EXPECT_THAT(result.Output, HasSubstr("Device or resource busy"));
    EXPECT_EQ(state(), before);
    // The listing leaves out the bound folder and what is below it. Just the base folder remains,
    // so the file "a" and the folder "own" with its file were deleted: the mount did not keep the
    // actions from their work beside it.
    EXPECT_EQ(Shell("find /srv/site -path /srv/site/docs -prune -o -print").Output, "/srv/site\n");
  });
}

/// A lead, A = "/srv/p/L", that another process keeps swapping with a link to "/" while a loop deletes
/// "%A%/usr/share/doc": each round either works in the folder that it judged or is refused, in every run, and the
/// system's folder stays whole.
TEST(Czcmd, DeletesNothingThroughALeadSwappedForALinkToTheRoot) {
  InThrowAwayRoot([] {
    Shell("mkdir -p /srv/p/L/usr/share/doc && touch /srv/p/L/usr/share/doc/x && ln -s / /srv/p/link");
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/srv/p"}); };
    const string before = state();
    // The path is written with %A% in front, so its lead is judged anew in each of the 200 rounds.
    // While the swap is in place "/srv/p/L" is the root, and the same text names the system's
    // /usr/share/doc.
    WriteProject("p",
                 Object("action.forloop", "fromvalue = 1;tovalue = 200;czvariable = I;" +
                                              Object("action.directory.delete",
                                                     "ignorefailure = true;deletetree = true;"
                                                     "fileordirectory = \"%A%/usr/share/doc\"")),
                 Variable("A", "defaultvalue = /srv/p/L") + Variable("I"));
    string outputs;
    {
      const TSwapper swapper("/srv/p/L", "/srv/p/link");
      for (int run = 0; run < 3; ++run) {
        const TShellResult result = Czcmd("p.czp8");
        EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
        outputs += result.Output;
      }
    }
    // The swaps met the loop: a judgment that found the link refused it.
    EXPECT_THAT(outputs,
                AllOf(HasSubstr("which gives \"/srv/p/L\", that is \"/\""), Not(HasSubstr("Directory deleted: /usr"))));
    EXPECT_EQ(state(), before);
  });
}

/// The tools where Debian puts them, with no options file: each is taken from the search path, and where that lacks
/// it, the build is refused once with the option to set. A failure shows the tool's own words.
TEST(Czcmd, TakesToolsFromTheSearchPathAndShowsWhatTheyReport) {
  Shell(
      "svnadmin create repo && mkdir empty && echo '<project default=\"m\"><target name=\"m\"><echo>ant ran</echo>"
      "</target></project>' > build.xml");
  // The three svn actions share this property, which makes them run in the project's folder. The
  // relative paths "wc" and "wc/docs" are then found wherever the test's folder lies.
  const string work = "workfolder = \"%CZPROJECTDIR%\";";
  WriteProject("svn", Object("action.svn.checkout", work + "source = \"file://%CZPROJECTDIR%/repo\";destination = wc") +
                          Object("action.svn.mkdir", work + "path = wc/docs") +
                          Object("action.svn.commit", work + "path = wc;comment = first"));
  WriteProject("ant", Object("action.ant.run", "buildfile = build.xml"));
  const string java = "ANT_HOME=/usr/share/ant JAVA_HOME=/usr/lib/jvm/default-java ";
  const TShellResult svn = Czcmd("svn.czp8"), ant = Shell(java + Program() + "ant.czp8");
  EXPECT_EQ(svn.Status, 0) << svn.Output;
  // The notice must appear once although three actions look for the tool. The second search begins
  // just after the first hit. If there were no hit at all, npos plus one is 0 and the search would
  // start over and find nothing, so it is the check for the text below that catches a missing
  // notice.
  const auto told = svn.Output.find("is taken from the PATH");
  EXPECT_EQ(svn.Output.find("is taken from the PATH", told + 1), string::npos);  // once for the three actions
  EXPECT_THAT(svn.Output,
              AllOf(HasSubstr("is taken from the PATH, since SubversionPath in the section [Subversion] of"),
                    HasSubstr("Committed revision 1.")));
  EXPECT_EQ(ant.Status, 0) << ant.Output;
  EXPECT_THAT(ant.Output, AllOf(HasSubstr("is taken from the PATH, since AntLocation"), HasSubstr("ant ran")));
  // With a search path that leads to an empty folder neither tool can be found. The message must
  // name the option and its section, since setting it is the way out that a user of the console
  // has.
  const std::pair<string, string> refused[] = {
      {"svn.czp8",
       "Subversion location has not been set, please check location in Tools->Options\nSet "
       "SubversionPath in the section [Subversion] of "},
      {"ant.czp8",
       "The Ant Location has not been set, please check Tools->Options\nSet AntLocation in the section "
       "[ant] of "},
  };
  for (const auto& [project, message] : refused) {
    const TShellResult result = Shell("PATH=\"$PWD/empty\" " + Program() + project);
    EXPECT_EQ(result.Status, 11) << project;
    EXPECT_THAT(result.Output, HasSubstr(message)) << project;
    // Counts the lines that report the missing tool, over both streams. The changed PATH applies
    // to czcmd alone, so grep is still found. The svn project has three actions that lack the
    // tool, and one line must do for them.
    EXPECT_EQ(Shell("PATH=\"$PWD/empty\" " + Program() + project + " 2>&1 | grep -c 'has not been set'").Output, "1\n");
  }

  // The one source "class A { int x }" lacks its semicolon both as Java and as C#, so it serves
  // both compilers. T.cs must compile, as its failure is to come from the test run: it expects 3
  // where 1 + 1 gives 2.
  Shell(
      "printf 'class A { int x }\\n' > A.java && cp A.java A.cs && printf 'using NUnit.Framework; [TestFixture] "
      "public class MathTests { [Test] public void Adds() { Assert.AreEqual(3, 1 + 1); } }' > T.cs && mcs "
      "-target:library "
      "$(pkg-config --libs nunit | grep -o -- '-r:[^ ]*nunit.framework.dll') T.cs");
  const string folder = "\"%CZPROJECTDIR%\"";
  WriteProject("javac",
               Object("action.java.compile", "basedirectory = " + folder + ";sourcefiles = A.java;target = jtDefault"));
  // A new action's target, which this JDK no longer compiles for.
  WriteProject("target", Object("action.java.compile", "basedirectory = " + folder + ";sourcefiles = A.java"));
  WriteProject("csc", Object("action.csharp.compile", "projectdir = " + folder + ";files = A.cs"));
  WriteProject("nosource", Object("action.csharp.compile", "projectdir = " + folder + ";files = none.cs"));
  WriteProject("nunit", Object("action.nunit.run", "useprojectfile = false;assemblies = \"%CZPROJECTDIR%/T.dll\""));
  // Each row wants a text that a user can act on: the compiler's own line with the place, or the
  // name of the failed test. In "A.cs(1,17)" the column 17 is that of the closing brace, where the
  // compiler notices the missing semicolon.
  const std::pair<string, string> causes[] = {
      {"javac.czp8", "Failed action: Java Compiler\n"},
      {"javac.czp8", "  A.java:1: error: ';' expected\n"},
      {"target.czp8", "  error: Source option 1.4 is no longer supported."},
      {"csc.czp8", "  A.cs(1,17): error CS1519: "},
      {"nosource.czp8", "  error CS2001: Source file `none.cs' could not be found\n"},
      {"nunit.czp8", "  Test failed: MathTests.Adds : Expected: 3 But was:  2\n"},
  };
  for (const auto& [project, cause] : causes) {
    const TShellResult result = Czcmd("--quiet " + project);
    EXPECT_EQ(result.Status, 1) << project;
    // Only the part from "Failed action" on is searched, so a cause that is printed in the log
    // above but not repeated in the summary does not count.
    EXPECT_THAT(result.Output.substr(result.Output.find("Failed action")), HasSubstr(cause)) << project;
  }
}

/// The default file set lists folders, which the image holds also when they are empty.
TEST(Czcmd, MakesADiscImageOfAFileSetWithItsFolders) {
  Shell("mkdir -p disc/docs/deep disc/empty && echo a > disc/a.txt && echo b > disc/docs/deep/b.txt");
  // The folder "empty" holds no file, so it can get into the image just by being listed itself.
  // The files alone would bring in the folders above them, which would hide that an empty one is
  // lost.
  WriteProject("iso", FileSet("Disc", "%CZPROJECTDIR%/disc", Pattern("*", "recurse = true")) +
                          Object("action.iso.create", "isofile = out.iso;usefileset = true;filesetname = Disc"));
  const TShellResult result = Czcmd("iso.czp8");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_EQ(Shell("xorriso -indev out.iso -find / 2>/dev/null").Output,
            "'/'\n'/a.txt'\n'/docs'\n'/docs/deep'\n'/docs/deep/b.txt'\n'/empty'\n");
}

/// Every case of the deletion guard, in a throw-away root, where a refusal that failed would cost only a copy of the
/// machine's folders. What lies deeper, or in the temporary folder, is deleted as before.
TEST(Czcmd, RefusesToDeleteTheRootItsFoldersAndTheHomeBehindAnEmptyVariable) {
  InThrowAwayRoot([] {
    // Makes what the actions may delete beside what they may not. The links "share" and "usr" lead
    // to folders of the system, and "cleaned" leads to a folder of the test, so that deleting a
    // link and cleaning through one can be told apart in the listing at the end.
    Shell(
        "mkdir -p build/sub \"$TMPDIR/x\" clean/in \"$HOME/kept\" && touch build/a.o build/b.c build/sub/c.o "
        "\"$TMPDIR/x/f\" clean/in/f && ln -s /usr/share share && ln -s /usr usr && ln -s clean cleaned");
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox() + Shell("ls -A \"$HOME\"").Output; };
    const string before = state(), test = ToUtf8(TestFolder()) + "/";
    const string skip = "ignorefailure = true;";
    const auto action = [&](const string& type, const string& body) { return Object(type, skip + body); };
    // With Out empty the set "Conf" has the whole file system as its base and searches it
    // recursively. These exclusions keep the walk out of the large folders and of /proc, and leave
    // /etc, where there are .conf files to find.
    const string notOn = Pattern("/proc/") + Pattern("/usr/") + Pattern("/work/") + Pattern("/tmp/") + Pattern("/var/");
    // The project tries every kind of deletion, move, rename and hand-off in this test behind a
    // lead that is empty or names the root, and between them some deletions that must succeed.
    // Each action ignores its failure, so one build runs through the whole list, and the output is
    // checked afterwards.
    WriteProject(
        "p",
        FileSet("Conf", "%Out%/", Pattern("*.conf", "recurse = true"), notOn) +
            action("action.fileset.deletefiles", "filesetname = Conf") +
            action("action.fileset.copy", "filesetname = Conf;move = true;destinationfolder = \"%TMPDIR%/moved\"") +
            FileSet("All", "%Out%\\\\", Pattern("*")) +
            action("action.fileset.deletefiles", "filesetname = All;purgefolders = true") +
            FileSet("Usr", "%Out%/usr", Pattern("*")) + action("action.fileset.deletefiles", "filesetname = Usr") +
            action("action.file.delete", "filespec = \"%Out%/etc/**\"") +
            action("action.file.move", "filespec = \"$(Out)/etc/*.conf\";target = \"%TMPDIR%/moved\"") +
            action("action.directory.delete", "fileordirectory = \"%Out%/usr/local\";deletetree = true") +
            action("action.directory.delete", "fileordirectory = \"%Out.Trim%/var/lib/dpkg\";deletetree = true") +
            action("action.directory.delete", "fileordirectory = \"%Out%\\\\etc\\\\ssl\";deletetree = true") +
            action("action.directory.delete", "fileordirectory = \"%HOME%\";deletetree = true") +
            action("action.directory.clean", "directory = \"/srv/..\"") +
            action("action.directory.move", "directory = \"%Out%/usr/local\";destinationdirectory = \"%TMPDIR%/l\"") +
            action("action.file.rename", "sourcedirectory = /srv;newdirname = old") +
            // Of a link, only the link goes; cleaning empties what it leads to.
            action("action.directory.delete", "fileordirectory = \"" + test + "share/.\";deletetree = true") +
            action("action.directory.delete", "fileordirectory = \"" + test + "usr/bin/..\";deletetree = true") +
            action("action.directory.clean", "directory = \"" + test + "cleaned\"") +
            // Below the guarded folders all goes as before.
            action("action.file.delete", "filespec = \"" + test + "build/*.o\"") +
            FileSet("Build", test + "build", Pattern("*.o", "recurse = true")) +
            action("action.fileset.deletefiles", "filesetname = Build") +
            action("action.directory.delete", "fileordirectory = \"%TMPDIR%/x\";deletetree = true") +
            // What a loop found behind an empty or root lead reaches no child.
            action("action.file.iterate",
                   "filespec = \"%Out%/etc/*.conf\";czvariable = F;" + action("action.file.delete", "filespec = %F%")) +
            action("action.file.iterate", "usefileset = true;filesetname = Conf;czvariable = F;" +
                                              action("action.file.delete", "filespec = %F%")) +
            action("action.directory.iterate",
                   "startingfolder = \"%Out%/usr/share/doc\";variablename = F;" +
                       action("action.directory.delete", "fileordirectory = %F%;deletetree = true")) +
            action("action.directory.iterate",
                   "startingfolder = \"%Root%/usr/share/doc\";variablename = F;" +
                       action("action.directory.delete", "fileordirectory = %F%;deletetree = true")),
        Variable("Out") + Variable("F") + Variable("Root", "defaultvalue = \"/.\""));

    const TShellResult result = Czcmd("p.czp8");
    EXPECT_EQ(result.Status, 0);  // each failure is ignored
    const string home = Shell("printf %s \"$HOME\"").Output;
    const auto emptyOut = [](const string& written, const string& path, const string& done) {
      const string lead = written.substr(0, written.find_first_of("/\\"));
      return HasSubstr(LeadRefusal("The path \"" + written + "\" starts with " + lead + ", which is empty, so \"" +
                                       path + "\" was not " + done + ".",
                                   lead, path));
    };
    // The text for a loop that would pass found paths on to its children. The lead is cut from the
    // argument at its comma, so "%Out%, which is empty" gives "%Out%", and the end of the same
    // text decides which of the two reasons is expected.
    const auto handedOn = [](const string& written, const string& which, const string& path) {
      const TLeadRefused why = which.ends_with("which is empty") ? TLeadRefused::Empty : TLeadRefused::NoFolder;
      return HasSubstr(LeadRefusal(
          "The path \"" + written + "\" starts with " + which + ", so nothing in \"" + path + "\" was handed on.",
          which.substr(0, which.find(',')), path, why));
    };
    // The refusals are checked together with two counts of work done. The mask deletes build/a.o,
    // which leaves build/sub/c.o as the one file for the recursive set, so each of the two reports
    // one file. A guard that refused everything would fail on these.
    EXPECT_THAT(result.Output,
                AllOfArray(std::vector<testing::Matcher<string>>{
                    emptyOut("%Out%/", "/", "deleted"),
                    emptyOut("%Out%/", "/", "moved"),
                    emptyOut("%Out%\\", "/", "deleted"),
                    emptyOut("%Out%/usr", "/usr", "deleted"),
                    HasSubstr("Error deleting file : /etc/**\n"),
                    HasSubstr("Error Reason: Operation not permitted"),
                    emptyOut("%Out%/etc/**", "/etc/**", "deleted"),
                    emptyOut("$(Out)/etc/*.conf", "/etc/*.conf", "moved"),
                    emptyOut("%Out%/usr/local", "/usr/local", "deleted"),
                    emptyOut("%Out.Trim%/var/lib/dpkg", "/var/lib/dpkg", "deleted"),
                    emptyOut("%Out%\\etc\\ssl", "\\etc\\ssl", "deleted"),
                    HasSubstr("Cannot delete \"" + home + "\". Operation not permitted"),
                    HasSubstr("Cannot clean \"/srv/..\". Operation not permitted"),
                    emptyOut("%Out%/usr/local", "/usr/local", "moved"),
                    HasSubstr("Cannot rename \"/srv\". Operation not permitted"),
                    HasSubstr("1 file deleted."),
                    HasSubstr("Deleted 1 files."),
                    Not(HasSubstr("Deleted: /")),
                    handedOn("%Out%/etc/*.conf", "%Out%, which is empty", "/etc/*.conf"),
                    handedOn("%Out%/", "%Out%, which is empty", "/"),
                    handedOn("%Out%/usr/share/doc", "%Out%, which is empty", "/usr/share/doc"),
                    handedOn("%Root%/usr/share/doc", "%Root%, which gives \"/.\", that is \"/\"", "/./usr/share/doc"),
                    Not(HasSubstr("Directory deleted: /usr")),
                    Not(ContainsRegex("matching filespec: /etc/[^*]"))}));
    EXPECT_EQ(state(), before);
    // The listing shows what was allowed to go: both .o files, the contents of "clean", the folder
    // x in the temporary folder, and the links "share" and "usr". The link "cleaned" stays, as it
    // was the folder behind it that was emptied.
    EXPECT_EQ(Shell("ls -R build clean; ls \"$TMPDIR\"; ls -d share usr cleaned").Output,
              "build:\nb.c\nsub\n\nbuild/sub:\n\nclean:\nls: cannot access 'share': No such file or directory\n"
              "ls: cannot access 'usr': No such file or directory\ncleaned\n");
  });
}

/// The references before the first literal character all count, whatever follows them; the project's own folder and
/// those above it are kept like the system's; a destination is kept from the same references but not from a folder
/// that the user wrote. What the references give is judged by the folder it names, from where the build started. The
/// project runs from "/", from "/opt" and from its folder, in a throw-away root.
TEST(Czcmd, RefusesWhatEmptyReferencesOrTheProjectsFolderWouldAimAt) {
  InThrowAwayRoot([] {
    // The folder "up" is a link to the folder above, so "up/" followed by the name of the test's
    // folder is a roundabout way to name the project's own folder. F/hosts has the name of a file
    // in /etc, so a copy that got through would overwrite that one and show.
    Shell("mkdir -p F/in F2 && echo mine > F/hosts && echo tool > F/tool && touch F/in/x && ln -s .. up");
    // The runs from /opt copy into /opt/etc, and one writes two files to /usr/local/bin, which are looked at below.
    const auto state = [] {
      return ThrowAwayChangesOutsideTheSandbox({"/opt", "/usr/local/bin/tool", "/usr/local/bin/made"}) +
             Shell("ls -AR F F2 p.czp8 | md5sum").Output;
    };
    const string test = ToUtf8(TestFolder()), name = test.substr(test.rfind('/') + 1);
    const auto action = [](const string& type, const string& body) {
      return Object(type, "ignorefailure = true;" + body);
    };
    string actions;
    // Each path is both deleted and cleaned. There are empty references before an absolute and
    // before a relative rest, plain dots, detours to the project's folder, and variables that give
    // "/.", "/..", "." or "..", for which the outcome depends on the folder that the build starts
    // in.
    for (const string& path : std::vector<string>{
             "%A%%B%/usr/share/doc", "%A%%S%usr/share/doc", "%Out%usr/share/doc", "%Out%.", "%Out%..", ".", "..",
             "F/../.", "%CZPROJECTDIR%", "%CZPROJECTDIR%/..", "up/" + name, "%RootDot%/usr/share/doc",
             "%RootUp%/usr/share/doc", "%DESTDIR%/usr/share/doc", "%Dot%/usr/share/doc", "%Up%/usr/share/doc"}) {
      actions += action("action.directory.delete", "fileordirectory = \"" + path + "\";deletetree = true") +
                 action("action.directory.clean", "directory = \"" + path + "\"");
    }
    const string toEtc = "filespec = \"F/*\";target = \"%Out%/etc/\";force = true;overwritereadonly = true";
    const string fromF = "filespec = \"" + test + "/F/*\";force = true;overwritereadonly = true;target = ";
    actions +=
        action("action.file.move", toEtc) + action("action.file.copy", toEtc) +
        action("action.file.copy", fromF + "\"%RootDot%/etc/\"") +
        action("action.file.copy", fromF + "\"%Dot%/etc/\"") +
        FileSet("F", test + "/F", Pattern("*", "recurse = true")) +
        action("action.fileset.copy", "filesetname = F;destinationfolder = \"%A%%S%etc\";overwritemode = owReadOnly") +
        action("action.fileset.copy", "filesetname = F;destinationfolder = \"%Out%/etc\";move = true") +
        action("action.directory.move", "directory = F2;destinationdirectory = \"%Out%/etc/F2\"") +
        action("action.file.rename", "renamedir = false;sourcefile = \"" + test +
                                         "/F/hosts\";newdirname = \"%Out%/etc/hosts\";overwriteexisting = true") +
        action("action.file.copy", "filespec = F/tool;target = /usr/local/bin/;targetisdir = true") +
        // Every action that writes over, renames or moves what the user names goes through the guard.
        action("action.log.export", "outputfile = \"%Out%/etc/hosts\"") +
        action("action.textfile.create",
               "newfilename = \"%Out%/etc/hosts\";overwriteexisting = true;filecontents = x") +
        action("action.file.concatenate", "sourcefile1 = \"" + test + "/F/hosts\";sourcefile2 = \"" + test +
                                              "/F/tool\";destinationfile = \"%Out%/etc/hosts\";"
                                              "destexistsaction = OverwriteIfExists") +
        action("action.file.rename", "renamedir = false;sourcefile = \"%Out%/etc/hosts\";newdirname = hosts.old") +
        action("action.robocopy.move", "sourcedir = \"%Out%/etc\";destdir = \"" + test + "/moved\"") +
        action("action.textfile.create", "newfilename = /usr/local/bin/made;filecontents = made");
    const auto valued = [](const string& name, const string& value) {
      return Variable(name, "defaultvalue = \"" + value + "\"");
    };
    WriteProject("p", actions,
                 Variable("Out") + Variable("A") + Variable("B") + valued("S", "/") + valued("RootDot", "/.") +
                     valued("RootUp", "/..") + valued("Dot", ".") + valued("Up", ".."));
    // A recording robocopy where the options look for it: a move from /etc must not start it.
    Shell("printf '#!/bin/sh\\necho \"$*\" >> \"" + test +
          "/robocopy-ran\"\\n' > /usr/bin/robocopy && chmod +x /usr/bin/robocopy");
    // Taken after the recording robocopy has been put in /usr/bin, so that the test's own change
    // to the system's folder is part of the state that the runs must keep.
    const string before = state();

    // DESTDIR comes from the environment.
    const auto from = [&](const string& folder) {
      // Runs the same project from a given folder, which is made if it is missing. The name goes
      // into the command as it is, so a caller whose path may hold blanks adds the quotes itself,
      // as the third call below does.
      return Shell("mkdir -p " + folder + " && cd " + folder + " && DESTDIR=/. " + Program() + "'" + test + "/p.czp8'");
    };
    const TShellResult fromRoot = from("/"), fromOpt = from("/opt"), fromProject = from("'" + test + "'");
    // Separators alone lead nowhere either.
    const TShellResult slash = Czcmd("--var=Out=/ p.czp8"), blank = Czcmd("'--var=Out=  ' p.czp8");
    EXPECT_EQ(fromRoot.Status, 0);  // each failure is ignored
    EXPECT_EQ(fromOpt.Status, 0);
    EXPECT_EQ(fromProject.Status, 0);
    // Writes the first half of a refusal from the value of the lead. An empty value "is empty",
    // one of slashes alone "gives only" them, and any other has to be explained, as in "gives
    // \"/.\", that is \"/\"". An empty value counts as bare too, since nothing but slashes is
    // found in it, so it has to be tested first.
    const auto starts = [](const string& written, const string& lead, const string& value, const string& more = {}) {
      const bool bare = value.find_first_not_of('/') == string::npos;
      return "The path \"" + written + "\" starts with " + lead + ", which " +
             (value.empty() ? "is empty"
              : bare        ? "gives only \"" + value + "\""
                            : "gives \"" + value + "\", that is \"/\"") +
             more + ", so ";
    };
    // A folder that is not there is not cleaned, so its path is not judged: "usr/share/doc" from the project's folder.
    const auto removal = [&](const string& written, const string& lead, const string& value, const string& path,
                             const string& done, const string& more = {}) {
      // The reason follows from the same arguments as the sentence. Text in more is given just for
      // a relative path that names a system's folder because the build began in "/", and then the
      // path judged has the slash in front: "usr/share/doc" becomes "/usr/share/doc".
      const TLeadRefused why = !more.empty()   ? TLeadRefused::InRoot
                               : value.empty() ? TLeadRefused::Empty
                                               : TLeadRefused::NoFolder;
      return HasSubstr(LeadRefusal(starts(written, lead, value, more) + "\"" + path + "\" was not " + done + ".", lead,
                                   more.empty() ? path : "/" + path, why));
    };
    const auto destination = [&](const string& written, const string& lead, const string& value, const string& done,
                                 const string& path) {
      // A destination is refused with "nothing was copied to" and not with "was not copied", as
      // the path named is where the files would have gone and not what would have been lost.
      return HasSubstr(LeadRefusal(starts(written, lead, value) + "nothing was " + done + " to \"" + path + "\".", lead,
                                   path, value.empty() ? TLeadRefused::Empty : TLeadRefused::NoFolder));
    };
    for (const string& output : {fromRoot.Output, fromOpt.Output, fromProject.Output}) {
      // These refusals do not depend on the starting folder, so they are expected in all three
      // runs. A path whose meaning changes with that folder belongs in the separate checks further
      // down.
      std::vector<testing::Matcher<string>> refusals{
          HasSubstr("Cannot delete \"" + test + "\": it is the project's own folder. Operation not permitted"),
          HasSubstr("Cannot clean \"" + test + "/..\": it holds the project. Operation not permitted"),
          destination("%Out%/etc/", "%Out%", "", "moved", "/etc/"),
          destination("%Out%/etc/", "%Out%", "", "copied", "/etc/"),
          destination("%A%%S%etc", "%A%%S%", "/", "copied", "/etc"),
          destination("%Out%/etc", "%Out%", "", "moved", "/etc"),
          destination("%Out%/etc/F2", "%Out%", "", "moved", "/etc/F2"),
          destination("%Out%/etc/hosts", "%Out%", "", "renamed", "/etc/hosts"),
          destination("%Out%/etc/hosts", "%Out%", "", "written", "/etc/hosts"),
          removal("%Out%/etc/hosts", "%Out%", "", "/etc/hosts", "renamed"),
          removal("%Out%/etc", "%Out%", "", "/etc", "moved"),
          destination("%RootDot%/etc/", "%RootDot%", "/.", "copied", "/./etc/")};
      for (const string done : {"deleted", "cleaned"}) {
        refusals.push_back(removal("%A%%B%/usr/share/doc", "%A%%B%", "", "/usr/share/doc", done));
        refusals.push_back(removal("%A%%S%usr/share/doc", "%A%%S%", "/", "/usr/share/doc", done));
        refusals.push_back(removal("%Out%.", "%Out%", "", ".", done));
        refusals.push_back(removal("%Out%..", "%Out%", "", "..", done));
        refusals.push_back(removal("%RootDot%/usr/share/doc", "%RootDot%", "/.", "/./usr/share/doc", done));
        refusals.push_back(removal("%RootUp%/usr/share/doc", "%RootUp%", "/..", "/../usr/share/doc", done));
        refusals.push_back(removal("%DESTDIR%/usr/share/doc", "%DESTDIR%", "/.", "/./usr/share/doc", done));
      }
      EXPECT_THAT(output, AllOfArray(refusals));
    }
    // A relative word after an empty reference is the relative path that it is: refused only where it names the
    // system's folder.
    const string inRoot = ", and the build started in \"/\", where it names \"/usr/share/doc\"";
    // From "/" the relative paths reach the system: "usr/share/doc", "./usr/share/doc" and
    // "../usr/share/doc" are the same folder there, as the root is its own parent. The refusal of
    // the first has to say where the build started, since the path as written does not show it.
    EXPECT_THAT(fromRoot.Output, AllOf(HasSubstr("Cannot delete \".\". Operation not permitted"),
                                       removal("%Out%usr/share/doc", "%Out%", "", "usr/share/doc", "deleted", inRoot),
                                       removal("%Out%usr/share/doc", "%Out%", "", "usr/share/doc", "cleaned", inRoot),
                                       removal("%Dot%/usr/share/doc", "%Dot%", ".", "./usr/share/doc", "deleted"),
                                       removal("%Dot%/usr/share/doc", "%Dot%", ".", "./usr/share/doc", "cleaned"),
                                       removal("%Up%/usr/share/doc", "%Up%", "..", "../usr/share/doc", "deleted"),
                                       destination("%Dot%/etc/", "%Dot%", ".", "copied", "./etc/")));
    for (const string& output : {fromOpt.Output, fromProject.Output})
      EXPECT_THAT(output, Not(HasSubstr("The path \"%Out%usr/share/doc\"")));
    // From /opt the two relative leads part ways. ".." leads to the root, so "../usr/share/doc" is
    // the system's folder and is refused, while "./usr/share/doc" would be /opt/usr/share/doc,
    // which is the user's own matter.
    EXPECT_THAT(fromOpt.Output, AllOf(removal("%Up%/usr/share/doc", "%Up%", "..", "../usr/share/doc", "deleted"),
                                      removal("%Up%/usr/share/doc", "%Up%", "..", "../usr/share/doc", "cleaned"),
                                      Not(HasSubstr("starts with %Dot%"))));
    // "." in the project's folder names that folder, so what lies below it is the user's choice.
    EXPECT_THAT(fromProject.Output, AllOf(Not(HasSubstr("starts with %Dot%")), Not(HasSubstr("starts with %Up%"))));
    // The same copy to "%Dot%/etc/" that was refused from "/" went through in the other two runs:
    // it wrote into the test's folder from there and into /opt/etc from /opt.
    EXPECT_EQ(Shell("cat etc/hosts /opt/etc/hosts").Output, "mine\nmine\n");
    EXPECT_THAT(fromProject.Output,
                AllOf(HasSubstr("Cannot delete \".\": it is the project's own folder. Operation not permitted"),
                      HasSubstr("Cannot clean \"F/../.\": it is the project's own folder. Operation not permitted"),
                      HasSubstr("Cannot delete \"..\": it holds the project. Operation not permitted"),
                      HasSubstr("Cannot delete \"up/" + name + "\": it is the project's own folder."),
                      HasSubstr("Cannot clean \"up/" + name + "\": it is the project's own folder.")));
    // Export Log, Create Text File and Concatenate Files each refused it, once in each run.
    for (const string& output : {fromRoot.Output, fromProject.Output}) {
      const string written = starts("%Out%/etc/hosts", "%Out%", "") + "nothing was written to \"/etc/hosts\"";
      size_t count = 0;
      // Each search begins one character after the last hit, so every occurrence is counted. Three
      // actions write to this path with the same wording, and a count below 3 would mean that one
      // of them did not ask the guard or did not report it.
      for (size_t at = output.find(written); at != string::npos; at = output.find(written, at + 1)) ++count;
      EXPECT_EQ(count, 3u);
    }
    for (const auto& [run, value] : {std::pair(&slash, string("/")), std::pair(&blank, string("  "))}) {
      EXPECT_EQ(run->Status, 0);
      // A value of a slash alone and one of two blanks get the same sentence, with the value
      // quoted so that the blanks can be seen. Neither is called empty, though neither names a
      // folder.
      const string lead = "starts with %Out%, which gives only \"" + value + "\", so ";
      // The path written out keeps the separator and drops the blanks.
      const string kept = value == "/" ? value : "";
      // The sentence shows the path as it was expanded, and the path passed on is the one that
      // would be used. For the slash both are "//etc/hosts"; for the blanks the sentence has them
      // in front and the path is "/etc/hosts".
      const auto refused = [&](const string& sentence, const string& path) {
        return HasSubstr(LeadRefusal(lead + sentence, "%Out%", path, TLeadRefused::NoFolder));
      };
      EXPECT_THAT(run->Output,
                  AllOf(refused("nothing was written to \"" + value + "/etc/hosts\".", kept + "/etc/hosts"),
                        refused("\"" + value + "/etc\" was not moved.", kept + "/etc")));
    }
    EXPECT_FALSE(TestPathExists(u"robocopy-ran"));
    // A destination written as a plain path is the user's choice.
    EXPECT_EQ(Shell("cat /usr/local/bin/tool /usr/local/bin/made && rm /usr/local/bin/tool /usr/local/bin/made").Output,
              "tool\nmade");
    EXPECT_EQ(state(), before);
  });
}

/// The path that the guard judges is the one that the action uses, from one expansion: a lead of blanks, line breaks
/// or " /." that a trim would take away, a value written from an empty one, references after leading slashes, the
/// system's other names for "/", and a parallel branch that empties the lead between two readings. The lead comes from
/// a variable, `--var`, the environment, a target's parameter and an included project's parameter; the project runs
/// from "/opt", in a throw-away root.
TEST(Czcmd, JudgesThePathThatTheActionUses) {
  InThrowAwayRoot([] {
    Shell("mkdir -p F decoy && echo mine > F/hosts && ln -s / L");
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const string test = ToUtf8(TestFolder());
    const auto action = [](const string& type, const string& body) {
      return Object(type, "ignorefailure = true;" + body);
    };
    // Gives one action of each kind for a lead: a delete by mask, a copy to a destination, a move
    // away and a tree deletion. They read the lead separately, so a lead that is trimmed in one
    // place and not in another shows up as one of the four that gets through.
    const auto byLead = [&](const string& lead) {
      return action("action.file.delete", "filespec = \"" + lead + "/etc/*.conf\"") +
             action("action.file.copy", "filespec = \"" + test + "/F/*\";target = \"" + lead +
                                            "/etc/\";force = true;overwritereadonly = true") +
             action("action.file.move", "filespec = \"" + lead + "/etc/hosts\";target = \"" + test + "/moved\"") +
             action("action.directory.delete", "fileordirectory = \"" + lead + "/usr/share/doc\";deletetree = true");
    };
    string actions = byLead("%A%") + byLead("%DESTDIR%") + byLead("%Param%");
    for (const string path :
         {"%D%", "/%Out%/usr/share/doc", "%Root%/usr/share/doc", "%Link%/usr/share/doc", "%CwdUp%/usr/share/doc"}) {
      actions += action("action.directory.delete", "fileordirectory = \"" + path + "\";deletetree = true");
    }
    // The reference is not in the path here but in the value of E, which is "%Out%/etc". By the
    // time the action sees "/etc" the text alone no longer shows that an empty variable is behind
    // it.
    actions += action("action.file.delete", "filespec = \"%E%/*.conf\"") +
               action("action.file.copy", "filespec = \"" + test + "/F/*\";target = \"%E%/\";force = true");
    // A value that Set Variable expands, or copies from another, keeps what it was written with.
    actions += Object("action.variable.set", "variablename = Set;newvalue = \"%Out%/etc\"") +
               Object("action.variable.set", "variablename = Copied;newvalue = \"%Set%\"") +
               action("action.file.delete", "filespec = \"%Set%/*.conf\"") +
               action("action.file.copy", "filespec = \"" + test + "/F/*\";target = \"%Copied%/\";force = true");
    // One branch empties the lead and fills it again while the other deletes below it.
    const string loop = "fromvalue = 1;tovalue = 300;czvariable = I;";
    // The first branch switches Out between the empty text and the folder "decoy", while the
    // second deletes below it 300 times. "decoy" has no usr/share/doc, so a round that reads the
    // filled value has nothing to delete. If the path were expanded once to be judged and again to
    // be used, the value could change in between.
    actions += Object(
        "action.group.parallel",
        Object("action.group",
               Object("action.forloop",
                      loop + Object("action.variable.set", "variablename = Out;newvalue = \"\"") +
                          Object("action.variable.set", "variablename = Out;newvalue = \"" + test + "/decoy\""))) +
            Object("action.group",
                   Object("action.forloop", loop + action("action.directory.delete",
                                                          "fileordirectory = \"%Out%/usr/share/doc\";deletetree = "
                                                          "true"))));
    const auto valued = [](const string& name, const string& value) {
      return Variable(name, "defaultvalue = \"" + value + "\"");
    };
    // The last three values are other names for the root. /proc/self/root is a link to it, L is
    // the test's own link to it, and /proc/self/cwd/.. is the parent of the working folder, which
    // is "/" because the runs start in /opt.
    const string variables = Variable("Out") + Variable("A") + Variable("I") + Variable("Set") + Variable("Copied") +
                             valued("D", "%Out%/usr/share/doc") + valued("E", "%Out%/etc") +
                             valued("Root", "/proc/self/root") + valued("Link", "%CZPROJECTDIR%/L") +
                             valued("CwdUp", "/proc/self/cwd/..");
    const string parameter =
        Object("target.parameters", Object("target.parameter", "name = Param;defaultvalue = \" /.\""));
    WriteTestFile(u"p.czp8", Object("project", Object("targets", Target("Default", actions, parameter)) +
                                                   Object("variables", variables)));
    // The included project gets its lead as a parameter of the include.
    WriteTestFile(u"inc.czp8", Object("project", Object("targets", Target("Default", byLead("%A%"))) +
                                                     Object("variables", Variable("A"))));
    // The included project does not share the variables of its host, so its A has the value "/."
    // from the parameters and from nowhere else. This checks that a value that arrives this way is
    // judged like the others.
    WriteProject("outer", Object("action.project.include", "projectfile = \"" + test +
                                                               "/inc.czp8\";sharehostvariablenamespace = false;"
                                                               "parameters = \"A=/.\""));
    const string before = state();

    // A shell drops the line breaks at the end of a command's output, so an underscore is printed
    // after them and then taken off again. Without it NL and CRLF would be empty, and the runs
    // below would test the empty lead again instead of one made of line breaks.
    const string run = "cd /opt && NL=$(printf '\\n_') && NL=${NL%_} && CRLF=$(printf '\\r\\n_') && CRLF=${CRLF%_} && ";
    // The first three runs pass the difficult values round: a line break, a Windows line break and
    // " /." reach the project by --var and by the environment in different pairs. The fourth gets
    // its lead by way of the include.
    const std::vector<TShellResult> runs = {
        Shell(run + "DESTDIR=\"$NL\" " + Program() + "--var=A=\"$NL\" '" + test + "/p.czp8'"),
        Shell(run + "DESTDIR=\"$CRLF\" " + Program() + "'--var=A= /.' '" + test + "/p.czp8'"),
        Shell(run + "DESTDIR=' /.' " + Program() + "--var=A=\"$CRLF\" '" + test + "/p.czp8'"),
        Shell(run + Program() + "'" + test + "/outer.czp8'")};
    for (const TShellResult& each : runs) {
      EXPECT_EQ(each.Status, 0) << each.Output;  // each failure is ignored
      EXPECT_THAT(each.Output, AllOf(HasSubstr("Operation not permitted"), Not(HasSubstr("Directory deleted: /usr")),
                                     Not(ContainsRegex("matching filespec: /etc/[^*]"))));
    }
    const string& first = runs[0].Output;
    // In this run A is a line break, and the refusal calls it empty. The later lines check the
    // wording for a value written from an empty one, which must quote both the text it was written
    // with and the reference that is to blame, also after it was copied to another variable.
    EXPECT_THAT(first,
                AllOf(HasSubstr(LeadRefusal("The path \"%A%/etc/*.conf\" starts with %A%, which is empty, so "
                                            "\"/etc/*.conf\" was not deleted.",
                                            "%A%", "/etc/*.conf")),
                      HasSubstr(LeadRefusal("The path \"%A%/etc/\" starts with %A%, which is empty, so nothing was "
                                            "copied to \"/etc/\".",
                                            "%A%", "/etc/")),
                      HasSubstr(LeadRefusal("The path \"%Param%/etc/hosts\" starts with %Param%, which gives \"/.\", "
                                            "that is \"/\", so \"/./etc/hosts\" was not moved.",
                                            "%Param%", "/./etc/hosts", TLeadRefused::NoFolder)),
                      HasSubstr("The path \"%D%\" starts with a value written as \"%Out%/usr/share/doc\", which "
                                "starts with %Out%, which is empty, so \"/usr/share/doc\" was not deleted."),
                      HasSubstr("The path \"/%Out%/usr/share/doc\" starts with /%Out%, which gives only \"/\""),
                      HasSubstr("starts with %Root%, which gives \"/proc/self/root\", that is \"/\""),
                      HasSubstr("starts with %Link%, which gives \"" + test + "/L\", that is \"/\""),
                      HasSubstr("starts with %CwdUp%, which gives \"/proc/self/cwd/..\", that is \"/\""),
                      HasSubstr("The path \"%E%/*.conf\" starts with a value written as \"%Out%/etc\""),
                      HasSubstr("The path \"%Set%/*.conf\" starts with a value written as \"%Out%/etc\""),
                      HasSubstr("The path \"%Copied%/\" starts with a value written as \"%Out%/etc\"")));
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(TestPathExists(u"moved"));
    // What lies below a link written out as text, or below a folder that a lead names, is the user's.
    Shell("mkdir -p /srv/x/usr/share/doc && touch /srv/x/usr/share/doc/f");
    // Both paths pass through a link to the root and yet must work. Srv names /srv and not the
    // root itself, and the second path is written out with no reference in front. As failures are
    // ignored here too, it is the empty listing below that shows that the deletions took place.
    WriteProject(
        "plain",
        action("action.directory.delete", "fileordirectory = \"%Srv%/x/usr/share/doc\";deletetree = true") +
            action("action.directory.delete", "fileordirectory = \"" + test + "/L/srv/x/usr\";deletetree = true"),
        valued("Srv", "/proc/self/root/srv"));
    EXPECT_EQ(Czcmd("plain.czp8").Status, 0);
    EXPECT_EQ(Shell("ls -A /srv/x").Output, "");
  });
}

/// A value keeps the record of every reference in it through each step that cuts or joins it, so a piece that an
/// empty reference leads is refused where a path is made of it, wherever it came from: a line or an item of a list, a
/// sorted line, a stack's item, a line got at an index, a text found and replaced, a member's part, a Catch's
/// appended errors, a date format's quoted text and a value whose quotes a modifier took away. The lead is empty in
/// the project, the environment, the command line and a target's parameter.
TEST(Czcmd, RefusesEveryPieceOfAValueThatAnEmptyReferenceLeadsToTheSystem) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const auto action = [](const string& type, const string& body, const string& children = {}) {
      return Object(type, "ignorefailure = true;" + body + ";" + children);
    };
    const auto set = [&](const string& name, const string& value, const string& more = {}) {
      return action("action.variable.set", "variablename = " + name + ";newvalue = \"" + value + "\";" + more);
    };
    const auto deletes = [&](const string& path) {
      return action("action.file.delete", "filespec = \"" + path + "\"");
    };
    const auto deletesTree = [&](const string& path) {
      return action("action.directory.delete", "fileordirectory = \"" + path + "\";deletetree = true");
    };
    // Builds the whole project for one lead, so each of the four leads goes through the same
    // steps. In each step the lead sits inside a longer value, and the step cuts the value so that
    // the piece begins with the lead.
    const auto projectFor = [&](const string& lead) {
      // Both values begin with an "x" on a line of its own, so the value as a whole does not start
      // with the lead. Just the piece that a later step cuts out does, and its record must come
      // from its place in the value.
      string actions = set("E", "x%NL%" + lead + "/etc/hosts") + set("Doc", "x%NL%" + lead + "/usr/share/doc");
      actions += action("action.text.iterate", "czvariable = I;listofitems = \"%E%\"", deletes("%I%"));
      actions += action("action.text.iterate",
                        "czvariable = I;listofitems = \"x;" + lead +
                            "/etc/hosts\";listseparator = lsCharacter;"
                            "separatorchar = \";\"",
                        deletes("%I%"));
      actions += action("action.text.sort", "sourcetext = \"%E%\";expandvars = true;outvariable = S") +
                 action("action.text.iterate", "czvariable = I;listofitems = \"%S%\"", deletes("%I%"));
      actions +=
          action("action.text.getline", "sourcetext = \"%Doc%\";expandvars = true;linetoget = tlLast;outvariable = V") +
          deletesTree("%V%");
      // A stack hands back the last item first, so the first pop gives the piece behind the lead
      // and the second gives "x", a relative name that does nobody harm. Both are deleted so that
      // the check does not rest on the order.
      actions += action("action.stack-queue.define", "listname = Q;" + Object("list", "listtype = ltStack")) +
                 action("action.stack-queue.push", "listname = Q;item = \"%E%\";addmultipleitems = true") +
                 action("action.stack-queue.pop", "listname = Q;savetovariable = V") + deletes("%V%") +
                 action("action.stack-queue.pop", "listname = Q;savetovariable = V") + deletes("%V%");
      // Replacing "x" by nothing leaves the line break and the lead at the start of the value, so
      // it now begins with blank characters and then an empty reference. The record has to move
      // along with the text as it gets shorter.
      actions += action("action.text.find",
                        "usevariable = true;czvariable = E;searchstring = x;replacementtext = \"\";"
                        "replacementmode = trDestinationVariable;destinationvariable = V") +
                 deletes("%V%");
      // The "x" and the two characters of the line break take the positions 0 to 2, so a piece
      // that starts at 3 begins with the lead. The piece is used once directly in a path and once
      // by way of a variable, which counts as two steps.
      actions += deletes("%E.SubString(3, 100)%") + set("V", "%E.SubString(3, 100)%") + deletes("%V%");
      // Err starts as one blank and the Catch appends the message to it. What is deleted is then
      // made from a value that had other text in front before the lead was joined to it.
      actions += Object("action.try", Object("action.raise", "exceptionmessage = \"" + lead + "/etc\"")) +
                 Object("action.catch", "errorsvariablename = Err;appenderrors = true") + Object("action.end") +
                 deletes("%Err%/*.conf");
      // Text in single quotes within a date format is copied as it is, so the result is the quoted
      // path and not a date. The step below takes the quotes away in another manner, by the
      // modifier of Set Variable.
      actions += action("action.datetime.get", "czvariable = V;dateformat = \"'" + lead + "/usr/share/doc'\"") +
                 deletesTree("%V%");
      actions += set("V", "'" + lead + "/etc/hosts'", "modifier = smStripQuotes") + deletes("%V%");
      const string parameter = Object("target.parameters", Object("target.parameter", "name = Param"));
      // Given has the default "zz" so that it is the command line that makes it empty. If
      // "--var=Given=" were ignored, the paths would begin with "zz" and no refusal would name
      // that lead.
      const string variables = Variable("Out") + Variable("Given", "defaultvalue = zz") + Variable("E") +
                               Variable("Doc") + Variable("I") + Variable("S") + Variable("V") +
                               Variable("Err", "defaultvalue = \" \"");
      return Object("project",
                    Object("targets", Target("Default", actions, parameter)) + Object("variables", variables));
    };
    const string before = state();
    // NL is a Windows line break here and is exported, as the project refers to it as %NL%.
    // DESTDIR is set but empty, which the second lead needs: the reference must resolve, and to
    // nothing.
    const string run = "NL=$(printf '\\r\\n_') && export NL=${NL%_} && DESTDIR= ";
    for (const auto& [lead, arguments] :
         {std::pair<string, string>{"%Out%", ""}, {"%DESTDIR%", ""}, {"%Given%", "--var=Given= "}, {"%Param%", ""}}) {
      WriteTestFile(u"p.czp8", projectFor(lead));
      const TShellResult result = Shell(run + Program() + arguments + "'" + ToUtf8(TestPath(u"p.czp8")) + "'");
      EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
      // The steps to be refused are the two lists, the sorted text, the line, the stack's item,
      // the replaced text, the two uses of SubString, the caught error, the date format and the
      // stripped quotes, which makes eleven. Counting the lead with ", which " behind it finds the
      // refusals and not the titles that show the path.
      size_t refusals = 0;
      for (size_t at = result.Output.find(lead + ", which "); at != string::npos;
           at = result.Output.find(lead + ", which ", at + 1))
        ++refusals;
      EXPECT_GE(refusals, 11u) << result.Output;  // one for each step above, at least
      EXPECT_THAT(result.Output, AllOf(HasSubstr("Operation not permitted"), Not(HasSubstr("Directory deleted")),
                                       Not(HasSubstr("Deleted file"))));
      EXPECT_EQ(state(), before) << lead;
    }
  });
}

/// The ordinary shapes with an empty reference, none of them a path, run as before the hand-offs were judged: a
/// relative word that an empty reference starts goes on with its record.
TEST(Czcmd, HandsOnAWordThatAnEmptyReferenceStarts) {
  const auto set = [](const string& name, const string& value) {
    return Object("action.variable.set", "variablename = " + name + ";newvalue = \"" + value + "\"");
  };
  const auto logs = Object("action.variable.set", "variablename = Shown;newvalue = \"<%I%>\"");
  // Pre, Tag and V are empty at the start, and each value begins with one of them, as many real
  // projects have it. None of the results is an absolute path, so each must be handed on as it was
  // before. This is the counterpart to the test above: there a piece must be refused, here it must
  // not.
  string actions = Object("action.text.iterate",
                          "czvariable = I;listofitems = \"%Pre%alpha,beta,%Pre%gamma\";listseparator = lsCharacter;"
                          "separatorchar = \",\";" +
                              logs) +
                   set("Lines", "%Pre%one%NL%two") +
                   Object("action.text.iterate", "czvariable = I;listofitems = \"%Lines%\";" + logs) +
                   Object("action.text.sort", "sourcetext = \"%Pre%pear%NL%apple\";expandvars = true;outvariable = I") +
                   logs +
                   Object("action.text.getline",
                          "sourcetext = \"%Lines%\";expandvars = true;linetoget = tlIndex;lineindex = 0;"
                          "outvariable = I") +
                   logs + Object("action.stack-queue.define", "listname = Q;" + Object("list", "listtype = ltQueue")) +
                   Object("action.stack-queue.push", "listname = Q;item = \"%Pre%red\"") +
                   Object("action.stack-queue.pop", "listname = Q;savetovariable = I") + logs +
                   Object("action.datetime.get", "czvariable = I;dateformat = \"%Tag%yyyy\"") + logs;
  // A list built up in a loop, then split.
  actions += Object("action.forloop", "fromvalue = 1;tovalue = 50;czvariable = N;" + set("V", "%V%;item%N%")) +
             Object("action.text.iterate",
                    "czvariable = I;listofitems = \"%V%\";listseparator = lsCharacter;"
                    "separatorchar = \";\";" +
                        logs) +
             Object("action.stack-queue.push", "listname = Q;item = \"%V%\";addmultipleitems = true");
  string variables;
  for (const string name : {"Pre", "Tag", "V", "I", "N", "Lines", "Shown"}) variables += Variable(name);
  WriteProject("words", actions, variables);
  const TShellResult result = Shell("NL=$(printf '\\r\\n_') && export NL=${NL%_} && " + Program() + "words.czp8");
  EXPECT_EQ(result.Status, 0) << result.Output;
  const string year = std::to_string(DecodeDateTime(Now()).Year);
  // The sorted text is set as one value with a line break in it, so its two lines are looked for
  // separately, as "<apple" and "pear>". item1 and item50 are the ends of the list from the loop,
  // and the last matcher rules out a refusal for any of the words.
  EXPECT_THAT(result.Output, AllOf(HasSubstr("Shown set to: <alpha>"), HasSubstr("Shown set to: <beta>"),
                                   HasSubstr("Shown set to: <gamma>"), HasSubstr("Shown set to: <one>"),
                                   HasSubstr("Shown set to: <two>"), HasSubstr("Shown set to: <apple"),
                                   HasSubstr("pear>"), HasSubstr("Shown set to: <red>"),
                                   HasSubstr("Shown set to: <" + year + ">"), HasSubstr("Shown set to: <item1>"),
                                   HasSubstr("Shown set to: <item50>"), Not(HasSubstr("Operation not permitted"))));
}

/// The actions that took a plain path before: a lock file removed on unlock, a list's items handed to a delete, a touch
/// and a change of attributes, each behind an empty lead, "/." from --var, and DESTDIR from the environment. What they
/// write over is a destination, judged by its lead alone.
TEST(Czcmd, TheLockListTouchAndAttributesActionsChangeNothingBehindAnEmptyLead) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const string skip = "ignorefailure = true;";
    string actions;
    for (const string lead : {"%Out%", "%DESTDIR%"}) {
      // The name of the set is made from three letters of the lead, "SetOut" and "SetDES". It
      // cannot hold the lead itself, since the percent signs would make the name a reference.
      const string hosts = "\"" + lead + "/etc/hosts\"", set = "Set" + lead.substr(1, 3);
      actions +=
          Object("action.mutex.acquire", skip + "filename = " + hosts + ";deleteonunlock = true;" + Titled("locked")) +
          Object("action.text.iterate", skip + "czvariable = F;listofitems = \"" + lead + "/etc/hosts\" +;\"" + lead +
                                            "/etc/passwd\";" + Object("action.file.delete", "filespec = %F%")) +
          Object("action.file.touch", skip + "usenow = true;filespec = " + hosts) +
          Object("action.file.setattributes", skip + "readonly = asSet;hidden = asSet;filespec = " + hosts) +
          FileSet(set, lead + "/etc", Pattern("hosts")) +
          Object("action.file.touch", skip + "usenow = true;usefileset = true;filesetname = " + set) +
          Object("action.file.setattributes", skip + "readonly = asSet;usefileset = true;filesetname = " + set);
    }
    // Every file of the project's own folder is the user's to touch; these two must not fail.
    actions += Object("action.file.touch", "usenow = true;filespec = *") +
               Object("action.file.setattributes", "archive = asSet;filespec = \"%CZPROJECTDIR%/*\"");
    WriteProject("p", actions, Variable("Out") + Variable("F"));
    const string before = state();
    // The first run leaves Out empty and the second gives it "/.", while DESTDIR is "/." in both.
    // The text expected for Out therefore changes between the runs and that for DESTDIR does not.
    for (const string arguments : {"p.czp8", "--var=Out=/. p.czp8"}) {
      const TShellResult result = Shell("DESTDIR=/. " + Program() + arguments);
      EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
      const string root = ", which gives \"/.\", that is \"/\", so ";
      for (const string& lead :
           {arguments == "p.czp8" ? "%Out%, which is empty, so " : "%Out%" + root, "%DESTDIR%" + root}) {
        const string starts = "starts with " + lead;
        EXPECT_THAT(result.Output,
                    AllOf(HasSubstr(starts + "nothing in "), HasSubstr(starts + "nothing was written to "),
                          HasSubstr("etc/hosts\" was not deleted")))
            << arguments;
        size_t count = 0;
        for (size_t at = result.Output.find(starts); at != string::npos; at = result.Output.find(starts, at + 1))
          ++count;
        // Six actions work through each lead: the lock, the list, and the touch and the change of
        // attributes, these two once by path and once by file set. The definition of the set adds
        // no refusal, and the list with its two items adds one.
        EXPECT_EQ(count, 6u) << lead;
      }
      // "locked" is the title of the action inside the lock, which may not run when the lock file
      // was refused. F would be set for an item that was handed to the delete, so its absence
      // shows that the list was refused before its first round.
      EXPECT_THAT(result.Output, AllOf(Not(HasSubstr("locked")), Not(HasSubstr("Variable F set to"))));
      EXPECT_EQ(state(), before);
    }
  });
}

/// Create Directory writes a new folder: behind an empty lead from a variable, or "/." from the environment, "--var" or
/// a target's parameter, it makes nothing, with or without its parents, while a folder written out stays the user's.
TEST(Czcmd, CreateDirectoryMakesNoFolderThatALeadAimsAtTheSystem) {
  InThrowAwayRoot([] {
    string actions;
    // Four leads with two forms each give the eight refusals counted below. With force the folder
    // has a parent that is missing too, so a check made just on the last folder would come after
    // "zz-new" had been created.
    for (const string lead : {"%Out%", "%DESTDIR%", "%V%", "%Param%"}) {
      for (const string force : {"false", "true"}) {
        actions +=
            Object("action.directory.create", "ignorefailure = true;fileordirectory = \"" + lead + "/etc/zz-new" +
                                                  (force == "true" ? "/inner" : "") + "\";force = " + force);
      }
    }
    // This action does not ignore its failure. A guard that refused a path written out in full
    // would fail the build, and the status below would not be 0.
    actions += Object("action.directory.create", "fileordirectory = /usr/local/bin/zz-plain");
    const string parameter =
        Object("target.parameters", Object("target.parameter", "name = Param;defaultvalue = \"/.\""));
    WriteTestFile(u"p.czp8", Object("project", Object("targets", Target("Default", actions, parameter)) +
                                                   Object("variables", Variable("Out") + Variable("V"))));
    // The folder written out, which is looked at below.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/usr/local/bin/zz-plain"}); };
    const string before = state();
    const TShellResult result = Shell("DESTDIR=/. " + Program() + "--var=V=/. p.czp8");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(state(), before);
    EXPECT_THAT(result.Output,
                AllOf(HasSubstr(LeadRefusal("The path \"%Out%/etc/zz-new\" starts with %Out%, which is empty, so "
                                            "nothing was written to \"/etc/zz-new\".",
                                            "%Out%", "/etc/zz-new")),
                      HasSubstr("The path \"%Param%/etc/zz-new/inner\" starts with %Param%, which gives \"/.\", "
                                "that is \"/\", so nothing was written to \"/./etc/zz-new/inner\"."),
                      HasSubstr("Created directory: /usr/local/bin/zz-plain")));
    // Each refusal follows the action's own line and the system's, once.
    size_t refusals = 0;
    // The text covers the end of one line and the start of the next, so a hit means that the
    // system's words and the explanation stand together. Eight hits match the eight refused
    // folders, and a ninth would mean that one was reported twice.
    const string refusal = "error: Operation not permitted\n    error: The path \"";
    for (size_t at = result.Output.find(refusal); at != string::npos; at = result.Output.find(refusal, at + 1))
      ++refusals;
    EXPECT_EQ(refusals, 8u) << result.Output;
  });
}

/// For projects that run shell scripts, through a plug-in of the package list.
class CzcmdWithPrograms : public testing::Test {
 protected:
  // Runs before each test body, so the plug-in is in the saved list before the first czcmd starts
  // and reads it. The build of the tests must have put the plug-in at this path, or the actions of
  // type action.test.sh are unknown to the program.
  CzcmdWithPrograms() {
    Core::TCZPackagesList packages;
    packages.Add(BinaryPath(u"TestPlugIns/ConsolePlugIn.bpl"), u"For tests");
    packages.Save();
  }

  // The text goes into a file of its own instead of the project, so it needs no quoting for the
  // project's syntax. The script first changes to the test's folder, which makes relative names
  // like "children" mean the same file in each script and in the test.
  string Script(const string& text, const string& more = {}) {
    const String file =
        WriteTestFile(FromUtf8("script" + std::to_string(++FScripts)), "cd '" + ToUtf8(TestFolder()) + "'\n" + text);
    return Object("action.test.sh", "file = \"" + ToUtf8(file) + "\";" + more);
  }

 private:
  // Raised before it is used, so the files are script1, script2 and so on. Without a new number
  // for each call, the second script of a project would overwrite the first before the build had
  // run either.
  int FScripts{0};
};

// The name serves for the files of a test and for its messages, the number for kill and trap,
// which take it also where a signal has no common name.
struct TSignal {
  string Name;
  int Number;
};

/// Every signal whose default would end czcmd, but for SIGKILL, SIGPIPE and the faults of czcmd itself.
std::vector<TSignal> StopSignals() {
  std::vector<TSignal> signals = {
      {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
      {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"VTALRM", SIGVTALRM},
      {"PROF", SIGPROF}, {"IO", SIGIO},     {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT},
      {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ}, {"ABRT", SIGABRT}, {"SYS", SIGSYS},
  };
  // The real-time signals are many and behave alike, so the first two, the middle one and the last
  // stand for them. SIGRTMIN and SIGRTMAX are looked up at run time in the C library, so they get
  // their names from the number found.
  for (const int number : {SIGRTMIN, SIGRTMIN + 1, (SIGRTMIN + SIGRTMAX) / 2, SIGRTMAX})
    signals.push_back({"RT" + std::to_string(number), number});
  return signals;
}

string NumberOf(const TSignal& signal) { return std::to_string(signal.Number); }

/// How many of the processes whose ids the file "children" lists still run, and how many it lists.
string ChildrenLeft() {
  // For each id the status file under /proc is searched for a state other than Z, a process that
  // has ended but was not yet collected. A process that is gone has no such file and prints
  // nothing. The count of ids comes last, so "3\n" means that three were started and none runs,
  // and a survivor would put a "State:" line before it.
  return Shell("for id in $(cat children); do grep -s '^State:.[^Z]' /proc/$id/status; done; wc -l < children").Output;
}

TEST_F(CzcmdWithPrograms, ASignalEndsTheBuildAndItsChildren) {
  for (const TSignal& signal : StopSignals()) {
    Shell("rm -f ready children; mkfifo ready");
    // The first script goes on in the background and tells by the FIFO that its id is recorded.
    // The second waits for that, records a process in a session of its own and itself, and then
    // signals its parent, which is czcmd. By then there are three ids in the file, and "never" is
    // the title of an action that a stopped build must not reach.
    WriteProject(signal.Name,
                 Script("echo $$ >> children; echo > ready; exec sleep 600", "wait = false;ignorefailure = true") +
                     // one that starts a session of its own leaves the group that the build ends
                     Script("read _ < ready; echo $$ >> children; setsid sleep 700 & echo $! >> children; kill -" +
                            NumberOf(signal) + " $PPID; exec sleep 800") +
                     Titled("never"));
    const TShellResult result = Czcmd(signal.Name + ".czp8");
    EXPECT_EQ(result.Status, 8) << signal.Name;
    EXPECT_THAT(result.Output, AllOf(HasSubstr("Build stopped by a signal"), Not(HasSubstr("never")))) << signal.Name;
    EXPECT_EQ(EndedBuilds(signal.Name + ".czl8"), "1\n") << signal.Name;
    EXPECT_EQ(ChildrenLeft(), "3\n") << signal.Name;
  }
}

/// As under `nohup`: a signal that czcmd was started to ignore does not stop the build.
TEST_F(CzcmdWithPrograms, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const TSignal& signal : StopSignals()) {
    // These two are left out because czcmd heeds them even so. A shell without job control starts
    // its background commands with SIGINT ignored, and the tests below stop such a czcmd with
    // SIGINT and expect it to end.
    if (signal.Number == SIGINT || signal.Number == SIGTERM) continue;
    WriteProject(signal.Name, Script("kill -" + NumberOf(signal) + " $PPID") + Titled("after"));
    // An empty trap makes the shell ignore the signal, and a program that it starts inherits that.
    // The script then sends the signal to czcmd, and the title "after" shows that the build went
    // past it.
    const TShellResult result = Shell("trap '' " + NumberOf(signal) + "; " + Program() + signal.Name + ".czp8");
    EXPECT_EQ(result.Status, 0) << signal.Name;
    EXPECT_THAT(result.Output, HasSubstr("after")) << signal.Name;
  }
}

/// The stop reaches each branch and each program of a parallel group.
TEST_F(CzcmdWithPrograms, ASignalEndsAParallelBuildAndEachOfItsPrograms) {
  // Each of the three parts records two ids, which gives the six that the loop below waits for.
  // The first two have a process in a new session, the third a grandchild within a nested group,
  // so the stop has to find processes at different distances from the build.
  const string branch = Script("echo $$ >> children; setsid sleep 700 & echo $! >> children; exec sleep 600");
  const string group =
      Object("action.group", Script("echo $$ >> children; sh -c 'sleep 600 & echo $! >> children; wait'"));
  WriteProject("p", Object("action.group.parallel", branch + branch + group) + Titled("never"));
  for (const TSignal& signal : {TSignal{"TERM", SIGTERM}, TSignal{"RT", SIGRTMIN + 2}}) {
    // Both files are used again by the next signal. Without removing them the wait for six ids
    // would end at once with those of the last round, and the log would hold two ended builds.
    Shell("rm -f children p.czl8");
    // czcmd runs in the background, so $! is its id. The loop looks at most 500 times with pauses
    // of 0.02 s, about ten seconds, until the six ids are there, and the signal then meets a build
    // in which each program runs. The status is printed ahead of the log, so the output has to
    // start with "8".
    const TShellResult result =
        Shell(Program() +
              "p.czp8 > p.log & for i in $(seq 500); do [ \"$(wc -l < children)\" = 6 ] && break;"
              "sleep 0.02; done 2> /dev/null; kill -" +
              NumberOf(signal) + " $!; wait $!; echo $?; cat p.log");
    EXPECT_THAT(result.Output,
                AllOf(StartsWith("8\n"), HasSubstr("Build stopped by a signal"), Not(HasSubstr("never"))))
        << signal.Name;
    EXPECT_EQ(EndedBuilds("p.czl8"), "1\n") << signal.Name;
    EXPECT_EQ(ChildrenLeft(), "6\n") << signal.Name;
  }
}

/// The archive's last error and the console name the action that was running inside the called targets.
TEST(Czcmd, AStopOrAFailureInACalledTargetIsThatOfTheActionThatWasRunningThere) {
  // This block is left open on purpose: each use adds the id of a target and the closing "end". An
  // "end" missing at one of the uses would shift the blocks of the whole project.
  const string call = "action.target.execute\nbegin\nactionlistid = ";
  const string publish = Target("Publish", Object("action.program.run",
                                                  "programname = sh;params = \"-c \\\"echo > "
                                                  "ready; exec sleep 600\\\"\""));
  const string inner = Target("Inner", Object("action.program.run", "programname = false"));
  const string outer = Target("Outer", call + "Inner\nend\n");
  struct TCase {
    string Name, Target, Program, Run;
  } cases[] = {
      {"stopped", "Publish", "sh", "& read _ < ready; kill -TERM $!; wait $!"},
      {"failed", "Outer", "false", ""},
  };
  Shell("mkfifo ready");
  for (const auto& [name, target, program, run] : cases) {
    WriteProject(name, Object("action.group", call + target + "\nend\n"), {}, publish + inner + outer);
    const TShellResult result = Shell(Program() + name + ".czp8 > " + name + ".log " + run + "; cat " + name + ".log");
    EXPECT_THAT(result.Output, HasSubstr("\nFailed action: Execute Program [ " + program + " ]\n")) << result.Output;
    // The error is read from the archive too, since the console and the archive are written
    // separately and the check on one says nothing about the other. The archive ends its lines in
    // the Windows manner, hence the "\r\n".
    EXPECT_THAT(Shell("sqlite3 " + name + ".czl8 'select LastError from CZBuildHistory'").Output,
                StartsWith("Action \"Execute Program [ " + program + " ]\" [Execute Program] failed.\r\n"))
        << name;
  }
}

TEST_F(CzcmdWithPrograms, NoProcessOutlivesTheBuild) {
  // The build ends normally, so no signal cleans up here. It leaves a process in its own session,
  // one whose parent has already gone and one that was started without waiting, and the end of
  // czcmd has to find each of them.
  WriteProject("p", Script("setsid sleep 700 & echo $! >> children; sh -c 'sleep 600 & echo $! >> children'") +
                        Script("echo $$ >> children; exec sleep 600", "wait = false;ignorefailure = true"));
  const TShellResult result = Czcmd("p.czp8");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_EQ(ChildrenLeft(), "3\n");
}

TEST_F(CzcmdWithPrograms, ASignalEndsTheBuildInEachKindOfWait) {
  // The rows that use this script add one id each to the same file, which is not emptied between
  // the cases.
  const string child = Script("echo $$ >> children; exec sleep 600");
  WriteProject("included", child);
  struct TCase {
    string Name, Action;
    /// Holds once the build waits.
    string IsWaiting;
  };
  // The order of the rows matters. The parallel case adds the first id to "children", the included
  // project the second and the FIFO case the third, and their conditions wait for just these
  // counts. A new row that starts a program belongs at the end, with the count after it.
  const TCase cases[] = {
      {"delay", Object("action.delay", "delay = 600000"), "grep -q Delay delay.log"},
      {"script",
       Object("action.script.run", Object("action.script",
                                          "name = OnExecute;scriptlanguage = JavaScript;"
                                          "script = \"while (true) {}\"")),
       "grep -q 'Run Script' script.log"},
      {"parallel", Object("action.group.parallel", child + Object("action.delay", "delay = 600000")),
       "[ -s children ] && grep -q Delay parallel.log"},
      {"include", Object("action.project.include", "projectfile = \"" + ToUtf8(TestPath(u"included.czp8")) + "\""),
       "[ $(wc -l < children) = 2 ]"},
      // a FIFO that nobody writes to
      {"fifo", Script("echo $$ >> children; read _ < never"), "[ $(wc -l < children) = 3 ]"},
  };
  Shell("mkfifo never");
  for (const auto& [name, action, isWaiting] : cases) {
    WriteProject(name, action);
    // The same pattern for each kind of wait: start in the background, look until the build is
    // waiting, interrupt it and print its status. Without the condition the signal could arrive
    // before the action has begun, and the test would not reach the wait that it is about.
    EXPECT_EQ(Shell(Program() + name + ".czp8 >" + name + ".log & for i in $(seq 500); do " + isWaiting +
                    " && break; sleep 0.02; done 2> /dev/null; kill -INT $!; wait $!; echo $?")
                  .Output,
              "8\n")
        << name;
    EXPECT_EQ(EndedBuilds(name + ".czl8"), "1\n") << name;
    // The stop and the host's terminate both reach the action, which says once that it is terminating.
    EXPECT_EQ(Shell("grep Terminating " + name + ".log | sort | uniq -d").Output, "") << name;
  }
  EXPECT_EQ(ChildrenLeft(), "3\n");
}

TEST_F(CzcmdWithPrograms, ASignalEndsABuildWhoseThreadCannotStopAndLeavesItsLogWhole) {
  Shell("mkfifo never");  // which nobody writes to
  // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does. The
  // thread sits inside that call and cannot look at any request to stop, unlike the script and the
  // programs in the test above. The target Quick is there for the build that follows.
  WriteProject("p",
               Script("echo $$ >> children; exec sleep 600", "wait = false;ignorefailure = true") +
                   Object("action.test.open", "file = \"" + ToUtf8(TestPath(u"never")) + "\"") + Titled("never"),
               {}, Target("Quick", Titled("quick")));
  for (const string signal : {"TERM", "INT"}) {
    // The signal is sent once the log says "Opening", which is as near to the blocked call as can
    // be seen from outside. Standard error is kept apart, so the comparison holds the status and
    // the one message and nothing of the build's log.
    const TShellResult stopped =
        Shell(Program() +
              "p.czp8 > p.log 2> errors & for i in $(seq 500); do grep -qs Opening p.log && break;"
              "sleep 0.02; done; kill -" +
              signal + " $!; wait $!; echo $?; cat errors");
    EXPECT_EQ(stopped.Output,
              "8\nczcmd: The build did not stop within 2 s of the signal, so czcmd ended it and closed "
              "its log.\n")
        << signal;
    // The next build finds the log unlocked, with the stopped build ended in it.
    const TShellResult next = Czcmd("p.czp8 --target=Quick");
    EXPECT_EQ(next.Status, 0) << next.Output;
  }
  // Each of the two rounds adds a stopped build and a quick one to the same log. All four have an
  // end, although two were ended by czcmd from outside the blocked thread, and those two are
  // marked as stopped. The two ids are those of the program started in each stopped build.
  EXPECT_EQ(EndedBuilds("p.czl8"), "4\n");
  EXPECT_EQ(Shell("sqlite3 p.czl8 'select count(*) from CZBuildHistory where BuildStopped'").Output, "2\n");
  EXPECT_EQ(ChildrenLeft(), "2\n");
}

TEST_F(CzcmdWithPrograms, TheNextBuildRemovesWhatAKilledOneLeftAndNothingThatALiveOneHolds) {
  // The script records its id and then signals that it runs, in this order, so whoever has read
  // from "ready" finds the id in "child". Each later run of the project overwrites the file with
  // its own.
  WriteProject("slow", Script("echo $$ > child; echo > ready; exec sleep 600"));
  WriteProject("quick", Titled("x"));
  const string draft = ".cz00000000-0000-0000-0000-000000000000.tmp";
  WriteTestFile(FromUtf8(draft), "the draft of a killed save");
  // Counts the temporary logs that are left. It is used twice in the script below: before the next
  // build, where two are expected, and after it, where the one of the running build must remain.
  const string temporary = "ls $TMPDIR | grep -c 'CZTempLog-.*czl8$'; ";
  // One build is killed while it runs, and one before it locked its log.
  const string killed =
      "--log=temp slow.czp8 > /dev/null & read _ < ready; kill -KILL $!; { wait $!; } 2> /dev/null\n"
      "touch -d '-2 minutes' $TMPDIR/CZTempLog-00000000-0000-0000-0000-000000000000.czl8\n";
  // The numbers follow the script. After the kill two logs are left: that of the killed build and
  // the one dated two minutes back. A second slow build is then started, and the quick one beside
  // it removes both but not the log in use, and also the draft. The live build fails with status 1
  // when its script is killed, and its own log then goes, so the last listing is empty.
  const TShellResult result =
      Shell("mkfifo ready\n" + Program() + killed + "kill $(cat child); " + temporary + Program() +
            "--log=temp slow.czp8 > /dev/null & live=$!; read _ < ready\n" + Program() +
            "--log=temp quick.czp8 > /dev/null; echo quick $?; " + temporary + "ls -A | grep -c '^\\.cz'\n" +
            "kill $(cat child); wait $live; echo live $?; ls -A $TMPDIR");
  // The live build's log stays until its end.
  EXPECT_EQ(result.Output, "2\nquick 0\n1\n0\nlive 1\n");
}

TEST_F(CzcmdWithPrograms, TheTimeLimitEndsTheBuild) {
  WriteProject("p", Script("exec sleep 600"));
  // A limit of 0 is over at once, while the script would run for ten minutes. The status is 124,
  // the one that the timeout command gives, so scripts that know that command can read this one
  // too.
  EXPECT_EQ(Czcmd("p.czp8 --timeout=0").Status, 124);
}

TEST_F(CzcmdWithPrograms, ABuildGoesOnWithoutItsOutput) {
  // 50000 lines are far more than a pipe holds, so czcmd is still writing when head has taken its
  // line and gone. The second script shows that the build went on past that point, and the status
  // is written to a file since the pipe is no longer of use.
  WriteProject("p", Script("seq 50000") + Script("echo done >> finished"));
  EXPECT_EQ(Shell("{ " + Program() + "p.czp8; echo $? > status; } | head -1; cat status").Output,
            "Target Default\n0\n");
  EXPECT_EQ(Czcmd("p.czp8 >&- 2>&-").Status, 0);
  // One line for each of the two runs. In the second one both output streams are closed from the
  // start, which must not stop the build either.
  EXPECT_EQ(ReadTestFile(u"finished"), "done\ndone\n");
  EXPECT_EQ(EndedBuilds("p.czl8"), "2\n");
}

TEST_F(CzcmdWithPrograms, TheLogOfARunningBuildIsLocked) {
  // The build runs czcmd on its own project, so the inner one finds the log held by the outer one.
  // The inner one is refused with 5, which the script stores instead of returning, and the outer
  // build succeeds.
  WriteProject("p", Script(Program() + "p.czp8 2> message; echo $? > status"));
  EXPECT_EQ(Czcmd("p.czp8").Status, 0);
  EXPECT_EQ(ReadTestFile(u"status"), "5\n");
  EXPECT_THAT(ReadTestFile(u"message"), HasSubstr("p.cz"));
}

/// Runs czcmd where an account "czbuilder" with the password "secret" exists: the wrappers of the user database and of
/// PAM, which the build's programs inherit, know it, and the machine does not.
class CzcmdWithAnotherUser : public CzcmdWithPrograms {
 protected:
  TShellResult CzcmdAsItsHost(const string& arguments) {
    // The user has an id and a group of its own and belongs to a second group, 4322, by the group
    // file alone. A program that is started with just the first group would show one number where
    // the test expects "4321 4322".
    WriteTestFile(u"passwd", "root:x:0:0::/root:/bin/sh\nczbuilder:x:4321:4321::/home/czbuilder:/bin/sh\n");
    WriteTestFile(u"group", "root:x:0:\nczbuilder:x:4321:\ntesters:x:4322:czbuilder\n");
    const string passwords = ToUtf8(WriteTestFile(u"passdb", "czbuilder:secret:corzelle\n"));
    string modules = Shell("pkg-config --variable=modules pam_wrapper").Output;
    // pkg-config ends its answer with a line break, which would split the PAM lines below in two.
    // If the answer were empty, find_last_not_of gives npos, the sum is 0 and the erase does
    // nothing harmful.
    modules.erase(modules.find_last_not_of('\n') + 1);
    const string matrix = " required " + modules + "/pam_matrix.so passdb=" + passwords + "\n";
    // The rules are written twice, for the service that czcmd names and for "other", the one that
    // PAM falls back to when a service has no file. Both ask the same password list.
    for (const StringView service : {u"pam/corzelle", u"pam/other"})
      WriteTestFile(service, "auth" + matrix + "account" + matrix);
    return Czcmd(arguments);
  }

  string RunAs(const string& password, const string& script, const string& more = {}) {
    // The password is stored in a project as an encrypted token, so the test has to encrypt it in
    // the way in which czcmd will decrypt it. The script stands within two levels of quotes in the
    // project, so it cannot hold a double quote of its own.
    const String token = Crypto::TCryptoUtils::EncryptString(Crypto::TCryptoAlgorithm::Blowfish, FromUtf8(password),
                                                             Crypto::TPassPhrase::RunAsPassword);
    return Object("action.test.sh", "file = \"-c \\\"" + script +
                                        "\\\"\";impersonateuser = true;impersonateusername = czbuilder;"
                                        "impersonatetoken = \"" +
                                        ToUtf8(token) + "\";" + more);
  }

 private:
  // This hides the free function of the same name inside the class, and it is private, so a test
  // that calls Czcmd here does not compile. The way in is CzcmdAsItsHost, which writes the user,
  // group and password files that this command line points at.
  TShellResult Czcmd(const string& arguments) {
    const string folder = ToUtf8(TestFolder());
    return Shell(SanitizerTerms() +
                 "LD_PRELOAD='libpam_wrapper.so libnss_wrapper.so' PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR='" + folder +
                 "/pam' NSS_WRAPPER_PASSWD='" + folder + "/passwd' NSS_WRAPPER_GROUP='" + folder + "/group' " +
                 Program() + arguments);
  }

  /// The wrappers were not built for a sanitizer, and under one czcmd needs a few more terms to load them.
  string SanitizerTerms() {
    // The terms are assignments in front of the command, so each ends with a blank. Options that
    // the caller has set already are kept and the new one is added after a colon. Without a
    // sanitizer the text stays empty and the command is as it was.
    string terms;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers refuse the deep binding with which the wrappers load the real libraries. (This release of the PAM
    // wrapper reads its switch under the name of the uid wrapper's.)
    terms += "UID_WRAPPER_DISABLE_DEEPBIND=1 PAM_WRAPPER_DISABLE_DEEPBIND=1 NSS_WRAPPER_DISABLE_DEEPBIND=1 ";
#endif
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer wants its run-time first, yet the wrappers replace only lookups that it merely watches.
    terms += "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 ";
#endif
#ifdef __SANITIZE_THREAD__
    // The user database's wrapper leaves its own locks where the sanitizer did not see it take them, in its lookups,
    // its handlers of a fork and its end: quiet what is said of a lock that lives in the wrapper.
    const string ignored = ToUtf8(WriteTestFile(u"ignored-libraries", "mutex:libnss_wrapper.so\n"));
    terms += "TSAN_OPTIONS=\"${TSAN_OPTIONS:+$TSAN_OPTIONS:}suppressions=" + ignored + "\" ";
#endif
    return terms;
  }
};

TEST_F(CzcmdWithAnotherUser, RunsAProgramAsThatUserOnlyWithThePassword) {
  // The script asks for the name, the groups and the environment, as each is set in a step of its
  // own when a program changes its user. A program with the right id but the caller's HOME would
  // still read the wrong files.
  WriteProject("right", RunAs("secret", "id -un && id -G && echo $HOME $USER $LOGNAME"));
  const TShellResult right = CzcmdAsItsHost("right.czp8");
  EXPECT_EQ(right.Status, 0) << right.Output;
  EXPECT_THAT(right.Output,
              HasSubstr("    czbuilder\n        4321 4322\n        /home/czbuilder czbuilder czbuilder\n"));

  // With a wrong password the program must not run at all, neither as that user nor as the caller.
  // The script would leave the file "ran", so its absence is checked besides the message.
  WriteProject("wrong", RunAs("guess", "touch " + ToUtf8(TestPath(u"ran"))));
  const TShellResult wrong = CzcmdAsItsHost("wrong.czp8");
  EXPECT_EQ(wrong.Status, 1) << wrong.Output;
  EXPECT_THAT(wrong.Output, HasSubstr("Failed to execute program /bin/sh as user czbuilder. Error : "));
  EXPECT_FALSE(TestPathExists(u"ran"));

  // For network credentials alone the program keeps the local user, here root, and the password is
  // meant for other machines. It is not checked here, which is why the wrong one does not fail the
  // build.
  WriteProject("network", RunAs("guess", "id -un", "impersonateusenetcredonly = true"));
  EXPECT_THAT(CzcmdAsItsHost("network.czp8").Output, HasSubstr("Output from /bin/sh\n        root\n"));
}

TEST_F(CzcmdWithPrograms, AFullDiskUnderTheArchiveFailsTheBuildsStatusAndDamagesNothing) {
  if (Shell("unshare --mount true").Status != 0) GTEST_SKIP() << "this user or container may not mount";
  // The disk fills only once the archive has begun to write this build, which its journal shows, so that what fails
  // is the writing of the build's rows and messages, never of its start.
  const String fill =
      WriteTestFile(u"fill", "cd '" + ToUtf8(TestPath(u"disk")) +
                                 "'\nfor i in $(seq 200); do [ -e p.czl8-journal ] && break; sleep 0.05; done\n"
                                 "dd if=/dev/zero of=filler bs=1k count=$1 2>/dev/null; seq 3000\n");
  // The variable decides how much the script writes: 4000 blocks of 1 KB are more than the disk of
  // 1 MB holds, and 0 leaves the disk alone. The same project can so fail and succeed. The 3000
  // numbers that follow are messages that the archive has to store once the disk is full.
  WriteProject("p", Object("action.test.sh", "file = \"" + ToUtf8(fill) + " %Fill%\""),
               Variable("Fill", "defaultvalue = 4000"));
  // The file system lives only as long as the namespace of this script.
  WriteTestFile(u"full",
                "mount --make-rprivate / && mkdir disk && mount -t tmpfs -o size=1m none disk || exit\n"
                "cp p.czp8 disk && " +
                    Program() +
                    "--var=Fill=0 disk/p.czp8 >/dev/null; echo $?\n"
                    "cp disk/p.czpInf kept; " +
                    Program() +
                    "disk/p.czp8 >/dev/null 2>message; echo $?\n"
                    "cmp disk/p.czp8 p.czp8 && cmp disk/p.czpInf kept && sqlite3 disk/p.czl8 'pragma integrity_check'\n"
                    "rm disk/filler; " +
                    Program() +
                    "--var=Fill=0 disk/p.czp8 >/dev/null; echo $?\n"
                    "sqlite3 disk/p.czl8 'select count(*) from CZBuildHistory where EndTime > 0'\n");
  // The lines are, in order: the first run succeeds, the second returns 5, the log passes its
  // check, the third run succeeds once the filler is gone, and two builds have ended. The
  // comparisons between them print nothing when the files are equal, and if one differed, "ok"
  // would be missing.
  EXPECT_EQ(Shell("unshare --mount sh full").Output, "0\n5\nok\n0\n2\n");
  // The message quotes the statement that failed. An insert of many rows repeats its placeholders,
  // so the text must stop after the first "(?,?,?)", and "),(" would show that the whole list was
  // printed.
  EXPECT_THAT(ReadTestFile(u"message"), AllOf(HasSubstr("disk is full"), HasSubstr("VALUES (?,?,?) and "),
                                              Not(HasSubstr("),(")), HasSubstr("could not record all of this build"),
                                              Not(HasSubstr("missing from the log file's history"))));
}

}  // namespace
}  // namespace Norvik::Console
