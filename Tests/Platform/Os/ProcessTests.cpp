/*
 * These tests split command lines, edit environment blocks and start real programs to see what a
 * child inherits, what it returns and how it ends. Most of the children are small shell commands
 * that write into the test folder or into a string list, which the test then reads. Where timing
 * matters, a named pipe holds one side until the other is ready. Tests that change the current
 * folder or a signal's handling put it back through a Finally, since both belong to the whole test
 * process.
 */
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/Descendants.h"
#include "Platform/Os/ProcessHandle.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Finally.h"
#include "Support/ChildProcess.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(CommandLine, SplitsByTheWindowsRules) {
  // Backslashes are halved only in front of a quote: in a\\\"b the first two become one and the
  // third makes the quote literal, while a\\b keeps both. Single quotes mean nothing, and a quote
  // left open runs to the end of the line.
  const std::pair<StringView, std::vector<String>> cases[] = {
      {u" \t", {}},
      {uR"("a b c"  d "")", {u"a b c", u"d", u""}},
      {uR"(a\\b d"e f"g 'h i')", {uR"(a\\b)", u"de fg", u"'h", u"i'"}},
      {uR"(a\\\"b c)", {uR"(a\"b)", u"c"}},
      {uR"(a\\\\"b c" d\)", {uR"(a\\b c)", uR"(d\)"}},
      {uR"("a""b" "open end)", {uR"(a"b)", u"open end"}},
  };
  for (const auto& [line, arguments] : cases) EXPECT_EQ(SplitCommandLine(line), arguments);
}

TEST(Environment, IgnoresCaseKeepsEmptyValuesAndRefusesBadNames) {
  TEnvironment block;
  block.Set(u"Name", u"1");
  // A second Set under another case replaces the value but keeps the first spelling of the name.
  block.Set(u"NAME", u"");
  EXPECT_EQ(block.Entries().size(), 1u);
  EXPECT_EQ(block.Entries()[0].Name, u"Name");
  EXPECT_EQ(block.Find(u"name"), u"");
  for (const StringView name : {u"", u"a=b"}) EXPECT_THROW(block.Set(name, u"x"), EOSError);
  EXPECT_TRUE(block.Remove(u"nAME"));
  // After Remove the name has no value at all, which Find tells apart from an empty one.
  EXPECT_EQ(block.Find(u"Name"), std::nullopt);
}

TEST(Spawn, TheChildGetsTheBlockAndItsStreamsAndNothingElse) {
  // F_DUPFD takes the first free descriptor from 50 up and leaves close-on-exec off, so the child
  // would inherit it unless the spawn prevents that.
  const THandle leaked(fcntl(STDERR_FILENO, F_DUPFD, 50));
  // An ignored signal stays ignored across exec. Unless the spawn resets it, the shell's kill of
  // itself would do nothing and the exit code below would differ.
  const Finally restore([before = signal(SIGTERM, SIG_IGN)] { signal(SIGTERM, before); });
  const TFile output(OwnPath(u"out"), TWriteMode::Create);
  // The argument after the script becomes $0 in the shell, and cat ends at once only if the
  // child's input is at its end.
  TSpawnOptions options{.Program = u"sh.exe",
                        .Arguments = {u"-c", u"printf %s \"$RAW$0\"; cat; test -e /dev/fd/50 && echo leak; kill $$",
                                      FromNativePath("z\\*")},
                        .Output = output.Descriptor()};
  // The byte E9 alone is not UTF-8, so this also checks that a value reaches the child byte for
  // byte.
  options.Environment.Set(u"RAW", FromUtf8("\xE9"));
  EXPECT_EQ(TChildProcess(options).WaitFor(), 128 + SIGTERM);
  EXPECT_EQ(ReadTestFile(u"out"), "\xE9z\\*");
}

TEST(Spawn, AChildThatNobodyWaitsForIsReaped) {
  Shell("mkfifo go");
  // The object is gone at the end of this statement, while cat still blocks on opening the pipe
  // that has no writer yet.
  const int id = TChildProcess({.Program = u"cat", .Arguments = {TestPath(u"go")}}).Id();
  Shell("echo > go");
  // tail ends once the process id is gone. An unreaped child would keep its id, and timeout would
  // then give a status other than 0.
  EXPECT_EQ(Shell("timeout 100 tail -s 0.01 --pid " + std::to_string(id) + " -f /dev/null").Status, 0);
}

TEST(Spawn, AScriptWhoseInterpreterIsMissingSaysSo) {
  // The system reports a missing interpreter with the same code as a missing script, so the
  // message has to tell them apart. The option -e is not part of the interpreter's name.
  Shell("printf '#! /no/such/shell -e\\necho\\n' > script; chmod +x script");
  EXPECT_RAISES(EOSError, TChildProcess({.Program = TestPath(u"script")}),
                HasText(u"No such file or directory: the script's interpreter \"/no/such/shell\" is missing"));
}

TEST(Spawn, AProgramThatIsNotFoundIsNamedWithWhereItWasLookedFor) {
  const String missing = u"No such file or directory: no program ";
  const String folder = TestPath(u"bin");
  const std::tuple<StringView, std::optional<StringView>, String> cases[] = {
      {u"cmake", u"/nowhere:/not/here", missing + u"\"cmake\" in PATH=/nowhere:/not/here"},
      {u"cmake.exe", u"/nowhere", missing + u"\"cmake.exe\" nor \"cmake\" in PATH=/nowhere"},
      {u"cmake", u"", missing + u"\"cmake\", since PATH is empty"},
      {u"no-such-tool", std::nullopt, missing + u"\"no-such-tool\" in /usr/bin:/bin, since PATH is not set"},
      {u"bin/tool.exe", u"/usr/bin", missing + u"at " + folder + u"/tool.exe nor " + folder + u"/tool"},
  };
  const Finally restore([before = GetCurrentDir()] { SetCurrentDir(before); });
  // A program name with a folder in it is looked for from the current folder and not in PATH, as
  // the last case shows.
  SetCurrentDir(TestFolder());
  for (const auto& [program, path, message] : cases) {
    TSpawnOptions options{.Program = String(program)};
    // An empty PATH and one that is not set are different cases: the first finds nothing, the
    // second falls back to default folders.
    path ? options.Environment.Set(u"PATH", *path) : void(options.Environment.Remove(u"PATH"));
    EXPECT_RAISES(EOSError, TChildProcess{options}, message) << ToUtf8(program);
  }
}

TEST(RunProcess, GivesTheExitCodeAndBothStreams) {
  // The old line must be gone afterwards, since a run replaces the content of the list.
  TStringList output{u"old"};
  EXPECT_EQ(RunProcess(u"sh", uR"(-c "echo a; echo b >&2; exit 3")", {.Output = &output}), 3);
  EXPECT_THAT(output.Lines(), ElementsAre(u"a", u"b"));
  // The run leaves nothing behind in the temporary folder.
  EXPECT_EQ(Shell("ls -A $TMPDIR").Output, "");
}

TEST(RunProcess, FindsTheProgramBeforeTheStartFolderApplies) {
  Shell("mkdir 'my bin'; printf '#!/bin/sh\\npwd' > 'my bin/tool'; chmod +x my*/tool");
  const Finally restore([before = GetCurrentDir()] { SetCurrentDir(before); });
  SetCurrentDir(TestFolder());
  // Were the start folder applied first, the relative name would lead to "my bin/my bin/tool". The
  // name may come quoted and with either slash.
  for (const StringView program : {u"my bin\\tool", u"\"my bin/tool\""}) {
    TStringList output;
    EXPECT_EQ(RunProcess(program, u"", {.WorkingDir = u"my bin", .Output = &output}), 0);
    EXPECT_THAT(output.Lines(), ElementsAre(TestPath(u"my bin")));
  }
}

TEST(RunProcess, AFailedStartGivesTheSystemsCode) {
  TStringList output;
  EXPECT_EQ(RunProcess(u"no-such-program", u"", {.Output = &output}), ENOENT);
  EXPECT_THAT(output.Lines(), ElementsAre(u"Failed to execute program. Error : No such file or directory: no program "
                                          u"\"no-such-program\" in PATH=" +
                                          GetEnvironmentVariable(u"PATH")));
  // The file exists but is not executable. The next line uses it again, as a start folder that is
  // no folder.
  EXPECT_EQ(RunProcess(WriteTestFile(u"plain"), u""), EACCES);
  EXPECT_EQ(RunProcess(u"true", u"", {.WorkingDir = TestPath(u"plain")}), ENOTDIR);
}

TEST(RunProcess, AnAbortLeavesNoGrandchildEvenOneThatIgnoresIt) {
  Shell("mkfifo pid");
  TEvent abort;
  std::optional<TProcessHandle> grandchild;
  std::jthread aborter([&] {
    // Reading the pipe blocks until the grandchild writes its id, which it does after setting its
    // trap, so the abort finds it already deaf to SIGTERM.
    grandchild = TProcessHandle::Open(std::stoi(ReadTestFile(u"pid")));
    abort.Set();
  });
  TStringList output;
  EXPECT_EQ(RunProcess(u"sh", uR"(-c "sh -c 'trap : TERM; echo $$ > pid; while :; do sleep 100; done' & wait")",
                       {.WorkingDir = TestFolder(), .Output = &output, .AbortEvent = &abort}),
            999);
  // The join makes the handle that the other thread stored visible here before it is used.
  aborter.join();
  EXPECT_THAT(output.Lines(), ElementsAre(u"Process Terminated!"));
  ASSERT_TRUE(grandchild);
  const TProcessHandle* const waited[] = {&*grandchild};
  EXPECT_TRUE(WaitForEnds(waited, 60s));
}

TEST(Descendants, AreEndedWhereverTheyWentAndNoOtherProcessIs) {
  // The process that stays a subreaper is a copy, and so is the one whose descendants end.
  InChildProcess([] {
    // The outer shell prints the id and exits, which orphans the inner one. setsid gives that one
    // its own session, so a signal to the process group would miss it.
    const auto orphan = [](StringView body) {
      TStringList output;
      EXPECT_EQ(RunProcess(u"sh", u"-c \"setsid sh -c '" + body + u"' > /dev/null & echo $!\"", {.Output = &output}),
                0);
      return TProcessHandle::Open(std::stoi(ToUtf8(output.Lines().at(0)))).value();
    };
    const auto isRunning = [](const TProcessHandle& process) { return !process.HasEnded(); };
    // Its parent ended before we adopted orphans, so it is nobody's descendant of ours.
    const TProcessHandle stranger = orphan(u"exec sleep 600");
    ASSERT_TRUE(AdoptOrphans());
    // It catches SIGTERM and loops on, so a polite request alone does not end it.
    const TProcessHandle stubborn = orphan(u"trap : TERM; while :; do sleep 1; done");
    const TProcessHandle plain = orphan(u"exec sleep 600");
    ASSERT_TRUE(isRunning(stranger) && isRunning(stubborn) && isRunning(plain));

    EndDescendants();
    EXPECT_FALSE(isRunning(stubborn));
    EXPECT_FALSE(isRunning(plain));
    EXPECT_TRUE(isRunning(stranger));
    // EndDescendants spared this process, so the test has to end it.
    stranger.Signal(SIGKILL);
  });
}

}  // namespace
}  // namespace Norvik::Os
