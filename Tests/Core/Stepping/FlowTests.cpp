// One step, and where the run goes after it.

#include "Core/Stepping/Fixture.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using enum TCZActionStatus;
using Flow = TRunnerTest;

const String Skipped = u" Condition=false";
// Closes an open try: "f" in a trace shows that the Finally ran, and "z" that the run went on
// behind the statement.
const String Cleanup = u"\nfinally\n log f\nend\nlog z";

// MaxRetryAttempts counts the repeats and not the first try: 2 gives "a a a" before the Catch logs
// "c". A loop to 1 has two turns, so with one retry in each the trace has 2 x 2 = 4 times "a". The
// run count of a "fail Times=1" lasts over loop turns and calls within one build, so it fails in
// the first turn or call and passes in the second.
TEST_F(Flow, TryStatements) {
  Check({
      {u"try\n log a\n raise\n log b\ncatch\n log c" + Cleanup, u"a c f z"},
      {u"try\n log a\ncatch\n log c" + Cleanup, u"a f z"},
      {u"try\n log a\n raise\n log b" + Cleanup, u"a f", false},
      {u"try\n raise\ncatch Enabled=false\n log c" + Cleanup, u"f", false},
      {u"try\n raise\ncatch\n raise\n log c" + Cleanup, u"f", false},
      {u"try\n try\n  raise\n finally\n  log i\n end\n log b\ncatch\n log c\nend", u"i c"},
      {u"try MaxRetryAttempts=2\n log a\n raise\ncatch\n log c\nend", u"a a a c"},
      {u"try MaxRetryAttempts=2\n log a\nfinally\n raise\nend", u"a", false},
      {u"forloop ToValue=1\n try MaxRetryAttempts=1\n  log a\n  raise\n catch\n end", u"a a a a"},
      {u"forloop ToValue=1\n try\n  fail Times=1\n catch\n  log c\n end", u"c"},
      {u"try\n call T\ncatch\n log c\nend\ncall T\nlog z\ntarget T\n try\n  fail Times=1\n finally\n  log f\n end",
       u"f c f z"},
      {u"try\n end" + Cleanup, u"", false},
      {u"try\n log a Condition=\"throw 'raise'\"" + Cleanup, u"", false},
  });
}

// An exit passes through each Finally on its way out, but no Catch takes it for a failure. It
// leaves only the nearest list or loop: an exit in a called target still lets the caller log "z",
// and one in an inner loop gives "a b a b". A failure that is raised in a Finally and caught
// further out does not cancel a pending Exit Loop: the last case logs "c" once, passes over "b"
// and goes on behind the loop with "z". Uncaught, such a failure turns even a stop with
// BuildResult=true into a failed build.
TEST_F(Flow, ExitsAndStopsRunFinallyBlocks) {
  Check({
      {u"try\n try\n  actionlist.exit\n catch\n  log c\n finally\n  log s" + Skipped + u"\n  log i\n end\n log b" +
           Cleanup,
       u"i f"},
      {u"try\n actionlist.exit\nfinally\n try\n  raise\n catch\n  log c\n end\n log f\nend\nlog z", u"c f"},
      {u"call T\nlog z\ntarget T\n actionlist.exit\n log b", u"z"},
      {u"actionlist.exit" + Skipped + u"\nbuild.stop" + Skipped + u"\nlog z", u"z"},
      {u"try\n call T\n log b" + Cleanup +
           u"\ntarget T\n try\n  build.stop BuildResult=true\n finally\n  log i\n end\n log b",
       u"i f"},
      {u"try\n call T\ncatch\n log c" + Cleanup + u"\ntarget T\n build.stop", u"f", false},
      {u"try\n build.stop BuildResult=true\nfinally\n raise\nend", u"", false},
      {u"group.parallel\n build.stop BuildResult=true\nlog z", u""},
      {u"forloop ToValue=1\n try\n  try\n   loop.exit\n  catch\n   log c\n  finally\n   log i\n  end\n"
       u" finally\n  log o\n end\n log b\nlog z",
       u"i o z"},
      {u"try\n forloop ToValue=1\n  log a\n  loop.exit\n log b" + Cleanup, u"a b f z"},
      {u"forloop ToValue=1\n forloop ToValue=1\n  log a\n  loop.exit\n log b", u"a b a b"},
      {u"forloop ToValue=1\n log a\n loop.exit" + Skipped, u"a a"},
      {u"forloop ToValue=1\n try\n  try\n   loop.exit\n  finally\n   raise\n  end\n catch\n  log c\n end\n"
       u" log b\nlog z",
       u"c z"},
  });
}

TEST_F(Flow, ABlockThatIsLeftIsReset) {
  // The "end" has no Catch or Finally before it, so it leaves the block as a malformed statement
  // that fails.
  for (const StringView exit : {u"raise", u"loop.exit", u"actionlist.exit", u"build.stop", u"end"}) {
    for (const StringView outline :
         {u"forloop ToValue=1\n block Name=x\n  @", u"forloop ToValue=1\n try\n  block Name=x\n   @\n finally\n end"}) {
      // The string is static and only ever appended to, so what an earlier turn left would spoil
      // the comparison.
      BlocksLeft.clear();
      TTestRun(ReplaceAll(outline, u"@", exit)).Build();
      // One "x" although the loop has two turns: the way out has to reset the block exactly once,
      // and no second turn may enter it.
      EXPECT_EQ(BlocksLeft, u"x") << ToUtf8(exit);
    }
  }
}

// The first Try shows what a Catch receives: the error is appended to "old" after a line break,
// and the action named is the Raise inside the target, not the call that failed because of it. The
// second has no Catch and still succeeds, because its retry passes: two attempts on top of the
// first make the "2 of 3" in the log.
TEST_F(Flow, CatchGetsTheFailure) {
  TTestRun run(
      uR"(
    var E = old
    var Who
    try
      call T
    catch ErrorsVariableName=E ErrorActionVariableName=Who AppendErrors=true
    end
    try MaxRetryAttempts=2
      fail Times=1
    finally
    end
    target T
      raise ExceptionMessage=boom)");
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(run[u"E"], u"old\r\nboom");
  EXPECT_EQ(run[u"Who"], u"Raise Exception [boom]");
  EXPECT_THAT(run.Log(), ElementsAre(u"Running Target : T", u"boom", u"failed", u"Retrying Try block (try 2 of 3)..."));
}

TEST_F(Flow, AFailureInACatchIsToldWithTheOneThatItHandled) {
  // The extra line names the failure that was being handled, and it comes last, behind the errors
  // of both failures.
  const String handled = u"This failed while a Catch handled the failure of Raise Exception [a]: a";
  TTestRun plain(u"try\n raise ExceptionMessage=a\ncatch\n raise ExceptionMessage=b\nend");
  EXPECT_FALSE(plain.Build());
  EXPECT_THAT(plain.Errors(), ElementsAre(u"a", u"b", handled));

  // A failure that a statement inside the Catch catches is that statement's; the next one is the outer Catch's again.
  TTestRun nested(
      u"try\n raise ExceptionMessage=a\ncatch\n try\n  raise ExceptionMessage=b\n catch\n end\n"
      u" raise ExceptionMessage=c\nend");
  EXPECT_FALSE(nested.Build());
  EXPECT_THAT(nested.Errors(), ElementsAre(u"a", u"b", u"c", handled));

  // A Raise of the caught errors tells them already.
  TTestRun raised(
      u"var E\ntry\n raise ExceptionMessage=a\ncatch ErrorsVariableName=E\n raise ExceptionMessage=%E%!\nend");
  EXPECT_FALSE(raised.Build());
  // The new message "a!" contains the caught "a", so no third line follows.
  EXPECT_THAT(raised.Errors(), ElementsAre(u"a", u"a!"));

  // A Catch further out gets the failing action's own errors.
  TTestRun caught(
      u"var E\ntry\n try\n  raise ExceptionMessage=a\n catch\n  raise ExceptionMessage=b\n end\n"
      u"catch ErrorsVariableName=E\nend");
  EXPECT_TRUE(caught.Build());
  // Only "b" arrives: neither the first failure nor the line that links the two gets into the
  // variable.
  EXPECT_EQ(caught[u"E"], u"b");
}

/// The errors that a Catch puts into a variable go on with what the failing Raise's message was written with, also
/// from a called target or a parallel branch: a path built on them, written from an empty %Out%, is refused
/// ("%Out%../sub" climbs out of the test's folder).
TEST_F(Flow, CaughtErrorsKeepWhatTheMessageWasWrittenWith) {
  for (const StringView raise :
       {u"  raise ExceptionMessage=%Out%../sub", u"  call T", u"  group.parallel\n   call T"}) {
    // The called target stands at the end of each outline, though the variant that raises directly
    // never calls it.
    TTestRun run(u"var Out\nvar E\ntry\n" + String(raise) +
                 u"\ncatch ErrorsVariableName=E\n saveproject IgnoreFailure=true SaveAs=true TargetPath=%E%/x.czp8\n"
                 u"end\ntarget T\n raise ExceptionMessage=%Out%../sub");
    // The result is not looked at; only the refusal among the errors counts, and other errors come
    // with it, hence Contains.
    run.Build();
    EXPECT_THAT(
        run.Errors(),
        testing::Contains(BeginsWith(u"The path \"%E%/x.czp8\" starts with a value written as \"%Out%../sub\"")))
        << run;
  }
}

// Each outline is judged twice, by validation without a run and by a build. The build must report
// the one problem and nothing else, so a malformed statement may not set off further errors.
TEST_F(Flow, MalformedStatementsAreNamed) {
  const std::pair<StringView, StringView> cases[] = {
      {u"try\nend", u"Next Sibling Action not Catch or Finally"},
      {u"try\ncatch", u"No Matching End Action Found"},
      {u"try\nfinally\ncatch\nend", u"Catch Action must be before Finally Action"},
      {u"catch", u"Previous Sibling not Try Action"},
      {u"finally", u"Previous Sibling not Try or Except Action"},
      {u"end", u"Previous Sibling not Catch or Finally Action"}};
  for (const auto& [outline, problem] : cases) {
    TTestRun run(outline);
    EXPECT_GT(run.Project()->ValidateProject(nullptr)->GetErrorCount(), 0);
    EXPECT_FALSE(run.Build());
    EXPECT_THAT(run.Errors(), ElementsAre(problem));
  }
}

// Tells apart three results of a step: its status, the two error counters and the action that the
// build blames. A Condition that throws, or whose language is unknown, fails the step without
// raising the error count, whereas a BeforeAction or AfterAction that throws raises it to 1. After
// a skip by BeforeAction the throwing AfterAction changes nothing. An AfterAction can turn the
// result both ways: a passing block becomes an ignored error, and a failing action becomes
// completed with no error counted.
TEST_F(Flow, ScriptsAndSettingsDecideTheOutcomeOfAStep) {
  const struct {
    StringView Line;
    TCZActionStatus Status;
    StringView Errors, Ignored;
  } cases[] = {
      {u"fail", bsError, u"1", u"0"},
      {u"fail IgnoreFailure=true", bsErrorIgnored, u"1", u"1"},
      {u"fail Condition=false", bsSkipped, u"0", u"0"},
      {u"block Condition=\"throw 'raise'\"", bsError, u"0", u"0"},
      {u"block Language=Unknown Condition=true", bsError, u"0", u"0"},
      {u"fail BeforeAction=SkipAction=true AfterAction=\"throw 'raise'\"", bsSkipped, u"0", u"0"},
      {u"block BeforeAction=\"throw 'raise'\"", bsError, u"1", u"0"},
      {u"block AfterAction=\"throw 'raise'\"", bsError, u"1", u"0"},
      {u"block AfterAction=ActionResult=false", bsErrorIgnored, u"1", u"1"},
      {u"fail AfterAction=\"ActionResult=true;Continue=true\"", bsCompleted, u"0", u"0"},
  };
  for (const auto& [line, status, errors, ignored] : cases) {
    SCOPED_TRACE(ToUtf8(line));
    TTestRun run(line);
    // Only a plain error fails the build; an ignored error and a skipped step let it succeed.
    EXPECT_EQ(run.Build(), status != bsError);
    EXPECT_EQ(run.Action().GetActionStatus(), status);
    EXPECT_EQ(run[u"CZERRORCOUNT"], errors);
    EXPECT_EQ(run[u"CZIGNOREDERRORS"], ignored);
    EXPECT_EQ(run.Records<TCoreBuildEndMessage>().at(0).ErrorActionID,
              status == bsError ? run.Action().GetObjectID() : u"");
    // Each message group that was opened has to be closed, also where a script threw in between.
    EXPECT_EQ(run.Records<TCoreActionStartMessageGroupMessage>().size(),
              run.Records<TCoreActionEndMessageGroupMessage>().size());
  }
}

TEST_F(Flow, BranchesCountEveryErrorAndKeepTheCallDepth) {
  // Each call of T fails 2 x 2 = 4 times and ignores it. Sixteen parallel calls make 16 x 4 = 64,
  // so a count lost between branches shows as a smaller number.
  String outline = u"target T\n forloop ToValue=1\n  forloop ToValue=1\n   fail IgnoreFailure=true\ngroup.parallel";
  for (int branch = 0; branch < 16; ++branch) outline += u"\n call T";
  TTestRun counting(outline);
  EXPECT_TRUE(counting.Build());
  EXPECT_EQ(counting[u"CZBUILDERRORS"], u"64");

  // Each level calls T from within a new parallel branch. If a branch began with a depth of zero,
  // the limit would never be met and the recursion would not end.
  TTestRun endless(u"call T\ntarget T\n group.parallel\n  call T");
  EXPECT_FALSE(endless.Build());
  const String limit = u"Error: Call stack limit has been reached!";
  EXPECT_THAT(endless.Errors(), ElementsAre(limit, limit));
}

}  // namespace
}  // namespace Norvik::Core
