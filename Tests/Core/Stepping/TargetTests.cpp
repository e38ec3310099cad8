// Dependencies, calls and parameters.

#include "Core/FlowControlActions/RunTargetAction.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Stepping/DependencyResolver.h"
#include "Core/Stepping/Fixture.h"
#include "Platform/Rtl/Format.h"
#include "Support/OwnPath.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Dependencies = TRunnerTest;
using RunTarget = TRunnerTest;

// Target A needs B and C, and both need D, so D is reached by two ways. The given line becomes the
// last action of B, where it can end the run before C and A have their turn.
String Diamond(StringView endOfB) {
  return uR"(
    call A
    target A
      depends B
      depends C
      log A
    target C
      depends D
      log C
    target D
      log D
    target B
      depends D
      log B
      )" +
         endOfB;
}

TEST_F(Dependencies, RunOnceEachInEveryBuild) {
  TTestRun run(Diamond({}));
  // The second build must log the same again: which targets have run is remembered for one build
  // only. The numbered plan names D twice, once for each target that needs it, and the second is
  // skipped when its turn comes.
  for (int build = 0; build < 2; ++build) {
    EXPECT_TRUE(run.Build());
    EXPECT_THAT(run.Log(),
                ElementsAre(u"Running Target : A", u"Running Dependencies For [A]", u"1. D", u"2. B", u"3. D", u"4. C",
                            u"D", u"B", u"Skipping Target [D]. It has already run in this call chain.", u"C", u"A"));
  }
}

// A disabled dependency leaves out A itself but not B, on which A depends, hence "B x". A call
// always runs its own target while the dependencies run once: three calls of B give "A B", then
// "B", and after the reset "A B" again. An empty target that is called does not run its
// dependencies either.
TEST_F(Dependencies, DecideWhatRuns) {
  Check({
      {Diamond(u"build.stop BuildResult=true"), u"D B"},
      {Diamond(u"raise"), u"D B", false},
      {u"depends A Enabled=false\nlog x\ntarget A\n depends B\n log A\ntarget B\n log B", u"B x"},
      {u"depends A\ndepends A ResetDependencyChain=true\ndepends A\nlog x\ntarget A\n log A", u"A A x"},
      {u"depends A\nlog x\ntarget A\n depends Default\n log A", u"x"},
      {u"depends Empty\nlog x\ntarget Empty", u"x"},
      {u"call Empty\nlog x\ntarget Empty\n depends A\ntarget A\n log A", u"x"},
      {u"call Empty FailIfActionListEmpty=true\nlog x\ntarget Empty", u"", false},
      {u"call B\ncall B\ncall B ResetDependencyChain=true\ntarget B\n depends A\n log B\ntarget A\n log A",
       u"A B B A B"},
      {u"call B\ntarget B\n depends A N>Missing\n log B\ntarget A\n param N\n log A", u"A", false},
      {u"call Missing\nlog x", u"", false},
  });
}

TEST_F(Dependencies, StackedDiamondsStayLinear) {
  String outline = u"depends T0\ntarget T60\n";
  // Each target depends twice on the next, which makes 2^60 ways from top to bottom; a resolver
  // that walked each of them would not come to an end. "%1:d" takes the second number again.
  for (int level = 0; level < 60; ++level)
    outline += Format(u"target T%d\n depends T%d\n depends T%1:d\n", level, level + 1);
  const Ref<ICZProject> project = ProjectFromOutline(outline);
  const ITargetCollection& targets = *project->GetActionLists();
  const Ref<ITarget> top = targets.GetStartActionList(), bottom = targets.GetListByName(u"T60");

  // One entry for each dependency line: 1 for the start list and 2 x 60 for the levels make 121.
  EXPECT_EQ(TTargetDependencyResolver::ResolveDependenciesFor(*top, targets).size(), 121u);
  EXPECT_TRUE(TTargetDependencyResolver::TargetIsDependentOf(*bottom, *top, targets));
  EXPECT_FALSE(TTargetDependencyResolver::TargetIsDependentOf(*top, *bottom, targets));
  EXPECT_FALSE(TTargetDependencyResolver::TargetHasCircularDependencies(*top, targets));
  // Closes a ring from T60 back to T7. The small letter shows that names are compared without
  // regard to case.
  bottom->GetDependencies()->Add(u"t7");
  EXPECT_TRUE(TTargetDependencyResolver::TargetHasCircularDependencies(*top, targets));
}

TEST_F(RunTarget, ThatCallsItselfMeetsTheLimit) {
  TTestRun run(u"log x\ncall Default");
  EXPECT_FALSE(run.Build());
  // The start list logs one "x" and each of the 100 nested calls one more; the call after that is
  // refused.
  EXPECT_EQ(SplitAt(run.Trace(), u' ').size(), 101u);
  // The innermost target says why it did not run, and so does the call that failed for it, which the build blames.
  const String limit = u"Error: Call stack limit has been reached!";
  EXPECT_THAT(run.Errors(), ElementsAre(limit, limit));
}

TEST_F(RunTarget, SaysWhenATargetIsCalledByItsName) {
  TTestRun run(u"call Build\ntarget Build\n log b");
  // From here the id differs from the name that the call uses. The lookup fails, but as a target
  // of that name exists, a second message tells the user what to change.
  run.Project()->GetActionLists()->GetListByName(u"Build")->TargetID = u"{B}";
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(),
              ElementsAre(u"Target : Build not found in project!",
                          u"A target is called by its targetid, not its name: give the target Build the line "
                          u"\"targetid = Build\"."));
}

// T adds 1 to N and then hands values back, so 41 comes out as 42, and an N that was not given
// starts at 0 and comes out as 1. A default is handed out like a given value.
TEST_F(RunTarget, PassesValuesInAndOut) {
  const auto outline = [](StringView call) {
    return u"var R\ncall T " + call +
           u"\ntarget T\n param N ParamType=paInteger\n param S DefaultValue=d\n inc Variable=N";
  };
  const struct {
    StringView Call;
    StringView Result;
    StringView Logged;
  } cases[] = {
      {u"N=41 N>R", u"42", u"Parameter: [N] = [41]\nOut variable [R] was set to [42].\n"},
      {u"N>R", u"1", u"Parameter: [N] = [0]\n"},
      {u"S>R", u"d", u"Running Target : T\nOut"},
      {u"S=a@@-^-@@b S>R", u"a\r\nb", u""},
      {u"N>Missing", u"", u"Unable to set out variable [Missing]. [Missing] does not exist in ["},
      {u"X>R", u"", u"Unable to set out variable [R]. [X] does not exist in [T] namespace."},
      {u"N=many", u"", u"Error : Setting Parameter [N] - ["},
  };
  for (const auto& [call, result, logged] : cases) {
    TTestRun run(outline(call));
    // An empty result marks the cases in which the call has to fail, which also leaves R empty.
    EXPECT_EQ(run.Build(), !result.empty()) << run;
    EXPECT_EQ(run[u"R"], result);
    EXPECT_THAT(run.LogText(), HasText(logged));
  }
}

// N has no default and S has one that cannot be expanded, so the messages must name S. The failure
// is told at both levels, where the parameters are reset and where the target is run.
TEST_F(RunTarget, NamesTheParameterWhoseDefaultDoesNotExpand) {
  TTestRun run(u"call T\ntarget T\n param N\n param S DefaultValue=%Nope%/x\n log %S%");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(BeginsWith(u"Error : Resetting Parameters : [The default value of "
                                                   u"S cannot be expanded: [Expression Error]: "
                                                   u"Variable\\Object \"Nope\" does not exist!"),
                                        BeginsWith(u"Error running Target : The default value of S "
                                                   u"cannot be expanded: ")));
}

TEST_F(RunTarget, StoresItsValuesAndReadsTheOlderLines) {
  const String file = TestPath(u"p.czp8");
  // The line mixes both forms: the older Parameters text with one value on each line, and the
  // newer "N>R" for what comes back. Both have to end up in one list.
  const Ref<ICZProject> project = ProjectFromOutline(u"call T Parameters=\"N=1\\nS=two\" N>R\ntarget T");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));

  // A new application reads the file, so the values checked below come from what was stored and
  // not from the project in memory.
  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  application->LoadProject(file);
  const TTestRun run(application);
  auto& call = run.Action<TRunActionListAction>();
  EXPECT_EQ(call.GetDescription(), u"Run Target [ T ]");
  // The names are given as old=new, and "r" has to find "R". The replacement ignores case as well,
  // so "TWO" turns "two" into "2".
  call.RenameVariableReference(TStringList::FromText(u"r=Result"));
  call.DoInternalReplace(u"parameter.value", u"TWO", u"2", IActionSearchInternals::TCase::Ignore);
  std::vector<String> values;
  for (const auto& value : *call.GetTargetParamValueList())
    values.push_back(value->VariableName + u"=" + value->Value + u">" + value->OutVariableName);
  EXPECT_THAT(values, ElementsAre(u"N=1>Result", u"S=2>"));
}

}  // namespace
}  // namespace Norvik::Core
