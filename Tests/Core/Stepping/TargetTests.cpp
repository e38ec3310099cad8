// Dependencies, calls and parameters.

#include "Core/Stepping/DependencyResolver.h"
#include "Platform/Rtl/Format.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;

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

TEST(Dependencies, RunOnceEachInEveryBuild) {
  TTestRun run(Diamond({}));
  for (int build = 0; build < 2; ++build) {
    EXPECT_TRUE(run.Build());
    EXPECT_THAT(run.Log(),
                ElementsAre(u"Running Target : A", u"Running Dependencies For [A]", u"1. D", u"2. B", u"3. D", u"4. C",
                            u"D", u"B", u"Skipping Target [D]. It has already run in this call chain.", u"C", u"A"));
  }
}

TEST(Dependencies, DecideWhatRuns) {
  const struct {
    String Outline;
    StringView Trace;
    bool Result = true;
  } cases[] = {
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
  };
  for (const auto& [outline, trace, result] : cases) {
    TTestRun run(outline);
    EXPECT_EQ(run.Build(), result) << ToUtf8(outline) << "\n" << run;
    EXPECT_EQ(run.Trace(), trace) << ToUtf8(outline);
  }
}

TEST(Dependencies, StackedDiamondsStayLinear) {
  String outline = u"depends T0\ntarget T60\n";
  for (int level = 0; level < 60; ++level)
    outline += Format(u"target T%d\n depends T%d\n depends T%1:d\n", level, level + 1);
  const Ref<ICZProject> project = ProjectFromOutline(outline);
  const ITargetCollection& targets = *project->GetActionLists();
  const Ref<ITarget> top = targets.GetStartActionList(), bottom = targets.GetListByName(u"T60");

  EXPECT_EQ(TTargetDependencyResolver::ResolveDependenciesFor(*top, targets).size(), 121u);
  EXPECT_TRUE(TTargetDependencyResolver::TargetIsDependentOf(*bottom, *top, targets));
  EXPECT_FALSE(TTargetDependencyResolver::TargetIsDependentOf(*top, *bottom, targets));
  EXPECT_FALSE(TTargetDependencyResolver::TargetHasCircularDependencies(*top, targets));
  bottom->GetDependencies()->Add(u"t7");
  EXPECT_TRUE(TTargetDependencyResolver::TargetHasCircularDependencies(*top, targets));
}

TEST(RunTarget, ThatCallsItselfMeetsTheLimit) {
  TTestRun run(u"log x\ncall Default");
  EXPECT_FALSE(run.Build());
  EXPECT_EQ(SplitAt(run.Trace(), u' ').size(), 101u);
  EXPECT_THAT(run.Errors(), ElementsAre(u"Error: Call stack limit has been reached!"));
}

}  // namespace
}  // namespace Norvik::Core
