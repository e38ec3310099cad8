#include "Core/Actions/BaseWaitAction.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Support/TestClock.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;

class TNeverAction final : public TBaseWaitAction {
  CZ_CLASS(TNeverAction, TBaseWaitAction)
  bool WaitFunction() override {
    SendMessage(ElapsedTime());
    return false;
  }
};

void TNeverAction::Describe(TClassBuilder<TNeverAction>& self) { self.StoredAs(u"never"); }

String Repeated(StringView line, int count) {
  String lines;
  while (count-- > 0) lines += line;
  return lines;
}

TEST(WaitAction, TestsUntilItsTimeIsUp) {
  TSerializationRegistry::RegisterClass<TNeverAction>();
  TTestRun run(u"never EnableTimeout=true Timeout=5 FailIfTimedOut=false\n log child");
  TTestClock clock;
  run.Start();
  for (const auto& [test, interval] : {std::pair(u"0 seconds", 2s), {u"2 seconds", 2s}, {u"4 seconds", 1s}}) {
    run.AwaitLog(test);
    clock.AdvanceWaiter(interval);
  }
  EXPECT_TRUE(run.Finish());
  EXPECT_THAT(run.Log(), ElementsAre(u"0 seconds", u"2 seconds", u"4 seconds", u"5 seconds",
                                     u"Timed out after 5 seconds.", u"(Skipping child actions.)"));
}

TEST(WaitAction, LetsItsScriptDecideOnATimeout) {
  TSerializationRegistry::RegisterClass<TNeverAction>();
  const String never = u"never EnableTimeout=true Timeout=0 PollInterval=0 ";
  EXPECT_TRUE(TTestRun(never + u"Language=VBScript OnTimedOut=Fail=False").Build());
  TTestRun run(never + u"FailIfTimedOut=false Language=VBScript OnTimedOut=Fail=7");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(u"Fail parameter must be set to a boolean value"));
}

TEST(Waits, EndAtARequestWhileTheClockStands) {
  TSerializationRegistry::RegisterClass<TNeverAction>();
  using enum TStepperMessage;
  const struct {
    StringView Outline, Waiting;
    TStepperMessage Request;
    StringView Line;
  } cases[] = {
      {u"never", u"0 seconds", Stop, u"Stopped after 0 seconds"},
      {u"delay Delay=3600000", u"Delay 1 hour", Stop, u"Stop signalled."},
      {u"group.parallel ThreadStartDelayMs=5000\n delay\n log second", u"Delay 1 second", Stop, u"Stop signalled."},
      {u"group.parallel LimitThreads=true\n call T\n log second\ntarget T\n delay", u"Delay 1 second", Terminate,
       u"Action Terminated by user"},
  };
  for (const auto& [outline, waiting, request, line] : cases) {
    TTestRun run(outline);
    const TTestClock clock;
    run.Start();
    run.AwaitLog(waiting);
    run.Send(request);
    EXPECT_FALSE(run.Finish());
    EXPECT_THAT(run.Log(), Contains(line));
    EXPECT_EQ(run.Trace(), u"");
  }
}

TEST(DelayAction, NamesItsWaitInTheLargestWholeUnit) {
  const std::pair<StringView, StringView> cases[] = {
      {u"0", u"Delay 0ms"},          {u"1500", u"Delay 1500ms"},      {u"1000", u"Delay 1 second"},
      {u"5000", u"Delay 5 seconds"}, {u"90000", u"Delay 90 seconds"}, {u"60000", u"Delay 1 minute"},
      {u"7200000", u"Delay 2 hours"}};
  for (const auto& [delay, description] : cases) {
    const TTestRun run(u"delay Delay=" + delay);
    EXPECT_EQ(run.Action<ICZAction>().GetDescription(), description) << ToUtf8(delay);
  }
}

/// Waits until three have come since the last three, and notes the most that ran at once.
class TMeetAction final : public TCZAction {
  CZ_CLASS(TMeetAction, TCZAction)
 public:
  static inline int Arrived = 0, Inside = 0, Most = 0;

 private:
  bool Execute() override {
    static std::mutex mutex;
    static std::condition_variable changed;
    std::unique_lock lock(mutex);
    const int full = (Arrived++ / 3 + 1) * 3;
    Most = std::max(Most, ++Inside);
    changed.notify_all();
    changed.wait(lock, [&] { return Arrived >= full; });
    --Inside;
    return true;
  }
};

void TMeetAction::Describe(TClassBuilder<TMeetAction>& self) { self.StoredAs(u"meet"); }

TEST(ParallelGroup, KeepsToItsLimitAndTakesItsChildrenBack) {
  TSerializationRegistry::RegisterClass<TMeetAction>();
  TMeetAction::Arrived = TMeetAction::Inside = TMeetAction::Most = 0;
  TTestRun run(u"group.parallel LimitThreads=true MaxThreads=3\n" + Repeated(u" meet\n", 6));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(TMeetAction::Arrived, 6);
  EXPECT_EQ(TMeetAction::Most, 3);
  EXPECT_TRUE(run.Action(0).IsChild(run.Action(6)));
}

TEST(ParallelGroup, CountsEveryIgnoredFailure) {
  TTestRun run(u"group.parallel\n" + Repeated(u" variable.set IgnoreFailure=true\n", 50));
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(run[u"CZIGNOREDERRORS"], u"50");
}

TEST(ParallelGroup, CollectsWhatItsBranchesEndWith) {
  const struct {
    StringView Outline, Trace, Error;
  } cases[] = {
      {u"group.parallel\n build.stop BuildResult=true\n log other\nlog behind", u"other"},
      {u"group.parallel DisableAsync=true\n log a\n log b", u"a b"},
      {u"group.parallel\n variable Name=L DefaultValue=x\n group\n  log %L%\nlog behind", u"x behind"},
      {u"var E\ntry\n group.parallel\n  raise ExceptionMessage=a\n  raise ExceptionMessage=b\n"
       u"catch ErrorsVariableName=E\n log $(E.Length)\nend",
       u"6"},
      {u"group.parallel\n try", u"",
       u"Action : Try - cannot be an immediate child of an async group! Each child of the group is a branch: put the "
       u"whole statement into an Action Group (action.group), which makes it one branch."},
      {u"group.parallel\n group\n  try\n   raise\n  catch\n  end\n log b", u"b"},
      {u"group.parallel\n call Default", u"", u"Error: Call stack limit has been reached!"},
  };
  for (const auto& [outline, trace, error] : cases) {
    TTestRun run(outline);
    EXPECT_EQ(run.Build(), error.empty()) << run;
    EXPECT_EQ(run.Trace(), trace);
    EXPECT_THAT(error.empty() ? u"" : run.Action(0).GetErrors(), HasText(error));
  }
}

TEST(ParallelGroup, BranchesCanCallTheTargetThatRunsThem) {
  // Each branch copies the target while the group, its children and the other branches' copies run.
  TTestRun run(u"call T N=0\ntarget T\n param N ParamType=paInteger\n group.parallel\n" +
               Repeated(u"  forloop ToValue=3\n   ifthen Value1=%N% Value2=0\n    call T N=1\n", 16));
  EXPECT_TRUE(run.Build()) << run;
}

}  // namespace
}  // namespace Norvik::Core
