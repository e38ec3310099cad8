#include <thread>

#include "Core/Actions/ActionRunner.h"
#include "Core/ProjectObjects/Lists/ListObject.h"
#include "Fixture.h"
#include "Platform/Rtl/Convert.h"
#include "Support/ActionDriver.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

String Define(StringView type = u"ltQueue") {
  return u"var V\nstack-queue.define ListName=L\n  list ListType=" + type + u"\n";
}
const String PushABC = u"stack-queue.push ListName=L AddMultipleItems=true Item=\"A\\n\\nB\\nC\"\n";

TEST(ListActions, TheIteratorEmptiesTheListInItsOrder) {
  for (const auto& [type, order] : {std::pair(u"ltQueue", u"A B C"), std::pair(u"ltStack", u"C B A")}) {
    TTestRun run(Define(type) + PushABC +
                 u"stack-queue.iterator ListName=L CZVariable=V FailIfNoIterations=true\n  log %V%\n"
                 u"stack-queue.isempty ListName=L FailIfCondition=lfFailIfNotEmpty");
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), order);
  }
}

TEST(ListActions, AnIteratorThatFailedOnAnEmptyListLosesNoItemOnItsRetry) {
  TTestRun run(Define() +
               u"stack-queue.iterator ListName=L CZVariable=V FailIfNoIterations=true MaxRetryAttempts=1\n  log %V%");
  TTestClock clock;
  run.Start();
  run.AwaitLog(u"No iterations done and Fail if no Iterations is set.");
  run.Application->GetRegisteredObject(u"L", ListCategory).As<ICZList>()->Push(Os::TTracedText::Data(u"late"));
  clock.AdvanceWaiter(1s);
  EXPECT_TRUE(run.Finish()) << run;
  EXPECT_EQ(run.Trace(), u"late");
}

TEST(ListActions, ReadAndChangeTheList) {
  TTestRun run(u"password Pw = 123456789012345678901234567890\n" + Define() + PushABC +
               uR"(
stack-queue.insert ListName=L Item=%Pw% Index=3
stack-queue.pop ListName=L
stack-queue.peek ListName=L
stack-queue.contains ListName=L ContainsValue=c FailIfCondition=lcFailIfNotContains
stack-queue.logitems ListName=L
stack-queue.count ListName=L SaveToVariable=V
stack-queue.clear ListName=L
stack-queue.push ListName=L Item=%Pw%
stack-queue.push ListName=L Item="two\nlines that are too long"
stack-queue.count ListName=L)");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(),
              ElementsAre(u"Queue [L] defined", u"Pushed: 4 items", u"Added (at index 3): %Pw%", u"Item popped: A",
                          u"Item peeked: B", u"Queue contains : c", u"B\r\nC\r\n%Pw%", u"Items in Queue: 3",
                          u"Queue cleared", u"Pushed: *****", u"Pushed: two lines that are ...", u"Items in Queue: 2"));
  EXPECT_EQ(run[u"V"], u"3");
}

/// An item that a list gets or hands on is judged as a list iterator's items are: none is "/etc" that came from
/// "%Out%/etc", whether it is expanded where it is pushed, inserted or read, or where the iterator hands it on.
TEST(ListActions, HandOnNoItemThatAnEmptyReferenceLeads) {
  const String refused =
      u"The path \"%Out%/etc\" starts with %Out%, which is empty, so nothing in \"/etc\" was handed on.";
  const String cases[] = {
      u"stack-queue.push ListName=L ExpandVars=true AddMultipleItems=true Item=\"a\\n%Out%/etc\"",
      u"stack-queue.push ListName=L Item=a\nstack-queue.insert ListName=L ExpandVars=true Item=%Out%/etc Index=0",
      u"stack-queue.push ListName=L Item=%Out%/etc\nstack-queue.pop ListName=L ExpandVars=true SaveToVariable=V",
      u"stack-queue.push ListName=L Item=%Out%/etc\nstack-queue.iterator ListName=L CZVariable=V ExpandVariables=true\n"
      u"  log %V%",
  };
  for (const String& actions : cases) {
    TTestRun run(u"var Out\n" + Define() + actions);
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_THAT(run.Errors(), Contains(BeginsWith(refused))) << run;
    EXPECT_EQ(run.Trace(), u"");
  }
  TTestRun plain(u"var Out = out\n" + Define() +
                 u"stack-queue.push ListName=L ExpandVars=true Item=%Out%/etc\n"
                 u"stack-queue.iterator ListName=L CZVariable=V ExpandVariables=true\n  log %V%");
  EXPECT_TRUE(plain.Build()) << plain;
  EXPECT_EQ(plain.Trace(), u"out/etc");
}

TEST(ListActions, SayWhatIsWrong) {
  const std::pair<String, String> cases[] = {
      {u"pop ListName=L WaitTime=100", u"Pop operation failed | No items in the list."},
      {u"peek ListName=L", u"Peek operation failed | No items in the list"},
      {u"insert ListName=L Item=x Index=abc", u"Invalid index: abc | "},
      {u"insert ListName=L Item=x Index=1", u"Stack operation failed: | "},
      {u"contains ListName=L ContainsValue=x FailIfCondition=lcFailIfNotContains", u"Stack does not contain : x"},
      {u"clear", u"List name is not set"},
      {u"iterator ListName=X CZVariable=V", u"List object not found: X"},
      {u"iterator ListName=L", u"The Variable name hasn't been set."},
  };
  for (const auto& [action, errors] : cases) {
    EXPECT_THAT(ErrorsOf(Define(u"ltStack") + u"stack-queue." + action), BeginsWith(errors));
  }
}

/// Three pops that wait, and a push, each run by hand as if on a branch of its own.
class WaitingPop : public testing::Test {
 protected:
  WaitingPop() { Context->IsAsync = true; }

  bool Run(int index) {
    ICZAction& action = Project.Action(index);
    TActionRunState run;
    TActionRunner::StartAction(action, *Context, run);
    const bool result = TActionRunner::DoExecute(action);
    TActionRunner::EndAction(action, result);
    return result;
  }

  const String Pop{u"stack-queue.pop ListName=L WaitTime=1\n"};
  TTestRun Project{Pop + Pop + Pop + u"stack-queue.push ListName=L Item=%V%\n" + Define()};
  const Ref<TRecordingContext> Context{New<TRecordingContext>()};
  TTestClock Clock;
};

TEST_F(WaitingPop, GivesEachItemToExactlyOneConsumer) {
  constexpr int Count = 1000;
  std::atomic<int> claimed = 0;
  std::vector<std::jthread> consumers;
  for (const int index : {0, 1, 2}) {
    consumers.emplace_back([&, index] {
      while (claimed++ < Count) EXPECT_TRUE(Run(index));
    });
  }
  std::vector<String> expected;
  for (int item = 0; item < Count; ++item) {
    Project.Action(3).SetVariable(u"V", item);
    Run(3);
    expected.push_back(u"Information: Item popped: " + IntToStr(item));
  }
  consumers.clear();

  std::vector<String> popped = Context->Entries();
  std::erase_if(popped, [](const String& entry) { return !Norvik::Contains(entry, u"popped"); });
  std::ranges::sort(popped);
  std::ranges::sort(expected);
  EXPECT_EQ(popped, expected);
}

TEST_F(WaitingPop, EndsWithItsTimeOrAStop) {
  std::jthread waiter([&] { EXPECT_FALSE(Run(0)); });
  Clock.AdvanceWaiter(1s);
  waiter.join();
  EXPECT_THAT(Context->Entries(),
              ElementsAre(u"Error: Pop operation failed", u"Error: Timeout occured while waiting on the list"));

  waiter = std::jthread([&] { Run(1); });
  Clock.AwaitWaiter();
  Project.Action(1).StopSignalled();
  waiter.join();
  EXPECT_THAT(Context->Entries(), Contains(u"Information: Item popped: "));
}

}  // namespace
}  // namespace Norvik::Core
