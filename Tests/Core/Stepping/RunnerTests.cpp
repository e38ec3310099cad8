// What a host sees and does: messages, set-ups, commands and the archive.

#include "Core/Actions/BreakPoint.h"
#include "Core/Stepping/DependencyResolver.h"
#include "Core/Stepping/Fixture.h"
#include "Core/Stepping/LogReceiver.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Not;
using Runner = TRunnerTest;
using enum TStepperMessage;

/// Hears one build, and unsubscribes from inside its last message.
struct TListener final : TWeakReferencedObject, IProjectRunnerMessageSubscriber {
  // A mask of 0 hears every message of a build here, while 0x502 lets only the completion through,
  // which is 1282 in decimal.
  explicit TListener(uint32_t mask) { ProjectRunnerMessageService().SubScribe(*this, mask); }
  void Dispatch(const TMessage& message) override {
    Heard.push_back(message.MsgID);
    // The result stays unset until the completion arrives, so a test can tell "never completed"
    // from "failed". After that the listener is deaf: a second build needs a new one.
    if (message.MsgID != TProjectCompletedMessage::Id) return;
    Result = static_cast<const TProjectCompletedMessage&>(message).Result;
    ProjectRunnerMessageService().UnSubScribe(*this);
  }

  std::vector<uint32_t> Heard;
  std::optional<bool> Result;
};

TEST_F(Runner, PostsEveryStepToTheHostAndTheArchive) {
  TTestRun run(u"log hello");
  const Ref<ICZLogReceiver> receiver = run.Application->GetLogReceiver();
  const auto all = New<TListener>(0), endOnly = New<TListener>(0x502);
  // The 20 is a marker put among the heard message ids. Its place behind 1282 shows that the
  // callback comes after the completion message.
  run.OnCompleted = [&](TProjectRunner&) { all->Heard.push_back(20); };
  EXPECT_TRUE(run.Build());

  std::vector<uint32_t> ids;
  for (const IMessage& record : run.Records()) ids.push_back(record->MsgID);
  EXPECT_THAT(ids, ElementsAre(0x1401, 0x1405, 0x1414, 0x141E, 0x1423, 0x141F, 0x142A, 0x1415, 0x1402));
  EXPECT_THAT(all->Heard, ElementsAre(1281, 1282, 20));
  EXPECT_THAT(endOnly->Heard, ElementsAre(1282));

  // The archive gets the records through the receiver, so it is read only once everything sent has
  // been delivered.
  receiver->WaitUntilDelivered();
  EXPECT_TRUE(receiver->GetFinished());
  ICZLogArchive& archive = *receiver->GetArchive();
  const TCZBuildHistoryItem build = archive.GetLatestBuildHistoryItem().value();
  EXPECT_EQ(build.BuildTitle, u"Unsaved Project");
  EXPECT_EQ(build.SuccessfulActions, 1);
  EXPECT_NE(build.EndTime, TDateTime());
  // The lookup goes down the tree: the build's own log id finds the target's item, and the
  // target's id finds the action's. Hidden items are included so that neither level can be missing
  // from the answer.
  const TCZLogItem target = archive.GetLogItems(build.BuildID, build.LogID, THiddenActions::Include).at(0);
  const TCZLogItem action = archive.GetLogItems(build.BuildID, target.LogID, THiddenActions::Include).at(0);
  EXPECT_THAT(archive.GetMessagesForLogItem(build.BuildID, action.LogID), ElementsAre(TCZLogMessageItem{u"hello"}));

  TCoreBuildExportLogMessage request;
  // The request carries the id under which the export is awaited below; with another id the wait
  // would not match.
  request.CallingActionID = u"exporter";
  run.Application->GetActionMessageChannel()->Send(request);
  receiver->WaitForExportReady(u"exporter");
}

// The resolver's exception comes out of Build itself, yet the run is closed like any other: there
// is an end record with a false result, the host hears the completion, and the runner can run
// again.
TEST_F(Runner, AnExceptionEndsTheBuildAndReachesTheHost) {
  TTestRun run(u"depends Missing\nlog x");
  const auto listener = New<TListener>(0);
  EXPECT_RAISES(EDependencyNotFound, run.Build(),
                HasText(u"Target [Missing] not found in Target Collection provided (a dependency of ["));
  EXPECT_FALSE(run.Finish());
  EXPECT_FALSE(run.Records<TCoreBuildEndMessage>().at(0).BuildResult);
  EXPECT_EQ(listener->Result, false);
  EXPECT_TRUE(run.GetState().CanRun);
}

TEST_F(Runner, RunsChosenTargetsUntilOneFails) {
  TTestRun run(u"target Empty\ntarget X\n log X\n raise\ntarget Y\n depends D\n log Y\ntarget D\n log D");
  EXPECT_FALSE(run.Build());
  // Until targets are chosen, the build fails without sending a single record.
  EXPECT_TRUE(run.Records().empty());

  const auto listener = New<TListener>(0);
  // The empty target does not count as a failure, so X follows. It logs and then raises, which
  // keeps Y from starting and leaves "X" as the trace.
  run.SetTargetsToRun(*run.Application, std::vector<String>{u"Empty", u"X", u"Y"});
  EXPECT_FALSE(run.Build());
  EXPECT_EQ(run.Trace(), u"X");
  EXPECT_FALSE(run.Records<TCoreBuildEndMessage>().at(0).BuildResult);
  EXPECT_EQ(listener->Result, false);

  run.SetTargetsToRun(*run.Application, std::vector<String>{u"Y"});
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(run.Trace(), u"D Y");
  // The errors of the build before, in which X failed, may not show in this count.
  EXPECT_EQ(run[u"CZERRORCOUNT"], u"0");
  // An unknown name is refused when the targets are set, not later when they would run.
  EXPECT_THROW(run.SetTargetsToRun(*run.Application, std::vector<String>{u"Z"}), EProjectRunnerException);
  EXPECT_THROW(run.Init(), EProjectRunnerException);
  EXPECT_THROW(TProjectRunner().Run(), EProjectRunnerException);
}

// The action indexes count all lines of the outline, nested ones too: 1 is the Try, 2 its "log b",
// 6 is "log z" and 7 the disabled one.
TEST_F(Runner, RunsFromAnActionAndASelection) {
  TTestRun run(u"log a\ntry\n log b\nfinally\n log f\nend\nlog z\nlog off Enabled=false");
  TProjectTask& task = *run.GetProjectTask();
  const Ref<ITarget> target = run.Project()->GetActionLists()->GetStartActionList();
  const auto select = [&](int index) {
    task.SetupForRunSelected(target, std::vector<Ref<ICZAction>>{Ref(&run.Action(index))}, TChildActions::Include);
  };

  select(1);
  EXPECT_TRUE(run.Build());
  // Only the Try and its children were selected, but its Finally belongs to the statement and runs
  // with it.
  EXPECT_EQ(run.Trace(), u"b f");
  EXPECT_EQ(run.Records<TCoreActionListStartMessage>().at(0).ActionListName, u"Select Actions and Children");
  EXPECT_EQ(run.Action(2).GetActionStatus(), TCZActionStatus::bsCompleted);
  // The selection runs as a list of its own, and the project has to keep its start list.
  EXPECT_EQ(run.Project()->GetActionLists()->GetStartActionList(), target);

  task.SetupForRunFrom(*target, run.Action(6));
  EXPECT_TRUE(run.Build());
  EXPECT_EQ(run.Trace(), u"z");

  select(7);
  EXPECT_TRUE(run.Build());
  // A selection that holds only a disabled action leaves nothing to select, and the whole target
  // runs. The trace also shows that the earlier start from "log z" is not kept.
  EXPECT_EQ(run.Trace(), u"a b f z");
}

// The password "hunter" is the beginning of "hunter2zq". Were the shorter one masked first, "2zq"
// would be left over, which is why the checks look for the tail "zq" and not for the whole value.
// The inner secret ends in the same two letters, so the same search covers it.
TEST_F(Runner, NoSecretReachesARecordOrTheArchive) {
  TTestRun run(
      uR"(
    password Short = hunter
    var Copy
    var Seen
    secret Value=hunter2zq
      log "a %Secret%" ActionLogTitle="as %Secret%" LogToVariable=Copy
        outputmonitor MatchString=hunter2zq Behaviour=mbFirstMatchToVariable VariableName=Seen
      call T P=%Secret%
    target T
      param P
      log "b %P%" ActionLogTitle="as %P%"
      secret Value=innerzq
        raise ExceptionMessage="%P% %Secret%")");
  const Ref<ICZLogReceiver> receiver = run.Application->GetLogReceiver();
  EXPECT_FALSE(run.Build());

  EXPECT_THAT(run.Log(), ElementsAre(u"a *****", BeginsWith(u"Output Monitor"), u"Running Target : T",
                                     u"Parameter: [P] = [*****]", u"b *****", u"***** *****"));
  for (const auto& record : run.Records<TCoreActionStartMessage>())
    EXPECT_THAT(record.ActionLogTitle, Not(HasText(u"zq")));
  for (const auto& record : run.Records<TCoreActionEndMessage>())
    EXPECT_THAT(record.ActionLogTitle, Not(HasText(u"zq")));
  for (const auto& record : run.Records<TCoreActionChildrenDoneMessage>())
    EXPECT_THAT(record.MessageText, Not(HasText(u"zq")));
  EXPECT_EQ(run.Action(2).GetErrors(), u"***** *****");
  // Masking touches what is recorded and not the values: the variables get the plain text, and the
  // output monitor matches against it.
  EXPECT_THAT(run[u"Copy"], HasText(u"a hunter2zq"));
  EXPECT_THAT(run[u"Seen"], HasText(u"hunter2zq"));

  receiver->WaitUntilDelivered();
  receiver->GetArchive()->Close();
  std::string bytes = ReadTestFile(receiver->GetArchive()->GetFileName());
  // In UTF-16, a zero byte stands beside each plain letter. Without these bytes one search finds
  // the text in either encoding.
  std::erase(bytes, '\0');
  // Shows that log text can be found in these bytes at all; without it, the next check would also
  // pass on an empty file.
  EXPECT_THAT(bytes, testing::HasSubstr("b *****"));
  EXPECT_THAT(bytes, Not(testing::HasSubstr("zq")));
}

// The start record's expansion stands for the action's own check only where both would read the same plain text.
TEST_F(Runner, TheLogTitleIsCheckedUnlessItsExpansionWasPlain) {
  TTestRun run(
      uR"(
    var A = x
    password P = %P%
    log a ActionLogTitle="plain %A%"
    log b ActionLogTitle="masked %P%"
    log c ActionLogTitle="missing %Nope%")");
  // A title that cannot be expanded costs a warning, not the build; the third keeps its text as
  // written.
  EXPECT_TRUE(run.Build());
  std::vector<String> titles;
  for (const auto& record : run.Records<TCoreActionStartMessage>()) titles.push_back(record.ActionLogTitle);
  EXPECT_THAT(titles, ElementsAre(u"plain x", u"masked *****", u"missing %Nope%"));
  // Masked, the password is not read; the check reads it and finds that it refers to itself.
  EXPECT_THAT(run.Warnings(), ElementsAre(HasText(u"Recursive Variable reference found : P"), HasText(u"\"Nope\"")));
}

TEST_F(Runner, WhatABuildLoggedIsCommittedWhileItIsSilent) {
  // The archive's own interval never passes, and so it never commits by itself.
  const TTestClock clock;
  TTestRun run(u"log hello\nhold");
  const Ref<ICZLogReceiver> receiver = run.Application->GetLogReceiver();
  run.Start();
  run.AwaitLog(u"holding");
  receiver->WaitUntilDelivered();
  // Another process sees only what is committed, and it is what a kill leaves. Like any reader, it waits while the
  // archive commits.
  const std::string count = "sqlite3 -cmd '.timeout 10000' '" + ToUtf8(receiver->GetArchive()->GetFileName()) +
                            "' 'select count(*) from CZMessages where Message = \"hello\"'";
  // Delivered is not yet committed: another process still counts no such message.
  EXPECT_EQ(Shell(count).Output, "0\n");
  // Polls up to 600 times with 0.1 seconds between, about a minute, and then prints the count once
  // more. The build stays in "hold" meanwhile, so no further message can cause the commit.
  EXPECT_EQ(Shell("for turn in $(seq 600); do [ $(" + count + ") = 1 ] && break; sleep 0.1; done; " + count).Output,
            "1\n");
  run.Stop();
  EXPECT_FALSE(run.Finish());
}

TEST_F(Runner, TheStateIsRightInTheHandlerOfEachPause) {
  // A host's own dispatcher, as Docs/Embedding.md has it, hears each pause on the main thread.
  String outline;
  for (int index = 0; index < 30; ++index) outline += u"log x\n";
  TTestRun run(outline);
  run.GetProjectTask()->EnableBreakPoints = true;
  for (int index = 0; index < 30; ++index) run.Action(index).CreateBreakPoint();
  std::vector<bool> canRun;
  TMessageTarget handlers;
  handlers.On<TCoreActionBreakPointMessage>([&](const auto&) {
    // The state is read inside the handler, before the run is resumed. Were it still behind the
    // message, an entry would be false.
    canRun.push_back(run.GetState().CanRun && run.GetState().IsWaiting);
    run.Run();
  });
  const Ref<TMessageDispatcher> dispatcher = New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread);
  dispatcher->SetTarget(&handlers);
  dispatcher->SetChannel(run.Application->GetActionMessageChannel());
  EXPECT_TRUE(run.Build());
  // The dispatcher holds a plain pointer to the local handlers, so it is detached while they still
  // exist.
  dispatcher->SetTarget(nullptr);
  EXPECT_EQ(canRun, std::vector<bool>(30, true));
}

TEST_F(Runner, PausesAtBreakPointsAndSteps) {
  TTestRun run(u"call T\ncall T\ncall U\nlog z\ntarget T\n log a\n log b\n call U\n call U\ntarget U\n log u\n log v");
  run.GetProjectTask()->EnableBreakPoints = true;
  // Index 4 is "log a" in T. With a pass count of 2 the first call runs through, and the pause
  // comes in the second.
  run.Action(4).CreateBreakPoint().PassCount = 2;
  const auto step = [&](TStepperMessage command) {
    run.Send(command);
    run.AwaitPause();
    // The first call leaves "a b u v u v", 11 characters, and a space follows; what starts at 12
    // belongs to the second call alone.
    return run.Trace().substr(12);
  };

  run.Start();
  run.AwaitPause();
  EXPECT_EQ(run.Trace(), u"a b u v u v");
  EXPECT_EQ(run.Action(4).GetActionStatus(), TCZActionStatus::bsBreak);
  EXPECT_EQ(step(StepOver), u"a");
  EXPECT_EQ(step(StepOver), u"a b");
  // Stepping over a call runs the whole target, so "u v" comes at once. Stepping into the next
  // call logs nothing yet, as the pause is in front of the first action of U.
  EXPECT_EQ(step(StepOver), u"a b u v");
  EXPECT_EQ(step(StepInto), u"a b u v");
  EXPECT_EQ(run.Records<TCoreActionBreakPointMessage>().back().TargetID, u"U");
  EXPECT_EQ(step(StepOver), u"a b u v u");
  EXPECT_EQ(step(StepOver), u"a b u v u v");
  run.Run();
  EXPECT_TRUE(run.Finish());
  EXPECT_THAT(run.Trace(), testing::Truly([](StringView trace) { return trace.ends_with(u"u v u v u v z"); }));
}

TEST_F(Runner, APauseWaitsForTheActionAndSkippingCutsItsInterval) {
  TTestRun run(u"log a PauseInterval=3600000\nfail Condition=false\n log child\nlog z");
  run.Start();
  run.Await([&] { return run.GetState().CanSkipPauseInterval; });
  // The pause is asked for while the action sits in an interval of 3,600,000 ms, an hour. It takes
  // effect only when the action is done, so the interval has to be cut before the pause can be
  // awaited.
  run.Send(Pause);
  run.SkipPauseInterval();
  run.AwaitPause();
  EXPECT_EQ(run.Trace(), u"a");
  run.Run();
  EXPECT_TRUE(run.Finish());
  EXPECT_EQ(run.Trace(), u"a z");
}

// These commands differ from a Build Stop action: the Finally does not run, hence the empty trace.
// Even an action with IgnoreFailure ends the build when it is terminated.
TEST_F(Runner, CommandsEndABuildWhereverItIs) {
  using T = TProjectRunner;
  const struct {
    StringView Line;
    void (T::*Command)();
  } cases[] = {
      {u"log paused", &T::Stop},
      {u"log paused", &T::Shutdown},
      {u"hold", &T::Stop},
      {u"hold IgnoreFailure=true", &T::TerminateAction},
      {u"hold", &T::Shutdown},
      {u"group.parallel\n   call Hold", &T::Stop},
      {u"group.parallel\n   call Hold", &T::TerminateAction},
      {u"block Condition=\"WScript.Echo('hanging');for(;;);\"", &T::TerminateAction},
      {u"block BeforeAction=\"Action.Echo('hanging');for(;;);\"", &T::TerminateAction},
  };
  for (int round = 0; round < 10; ++round) {
    for (const auto& [line, command] : cases) {
      SCOPED_TRACE(ToUtf8(line));
      // The tested line is the first child of the Try and so the action with index 3, on which the
      // break point is set. Lines with a parallel group bring the deeper indentation of their
      // child along.
      TTestRun run(u"call T\nlog z\ntarget T\n try\n  " + line + u"\n finally\n  log f\n end\ntarget Hold\n hold");
      run.GetProjectTask()->EnableBreakPoints = line.ends_with(u"paused");
      run.Action(3).CreateBreakPoint();
      run.Start();
      run.Await([&] {
        // The ending "ing" fits both "holding" and "hanging". Together with the terminate flag it
        // makes sure that the action is really busy when the command comes; a paused run is known
        // by its waiting state instead.
        return run.GetState().IsWaiting || (run.GetState().CanTerminateAction && Contains(run.LogText(), u"ing\n"));
      });
      (run.*command)();
      EXPECT_FALSE(run.Finish());
      EXPECT_EQ(run.Trace(), u"");
      EXPECT_TRUE(run.Records<TCoreBuildEndMessage>().at(0).BuildStopped);
      // Lists that were cut short still need their end record, or a reader of the log would see
      // them as running.
      EXPECT_EQ(run.Records<TCoreActionListStartMessage>().size(), run.Records<TCoreActionListEndMessage>().size());
    }
  }
}

TEST_F(Runner, AStopIsNeverLost) {
  TTestRun run(u"hold");
  for (int round = 0; round < 200; ++round) {
    // In rounds 0, 50, 100 and 150 the stop comes before the start and still has to end that
    // build. In the others a growing number of yields moves it to ever later moments. As "hold"
    // does not end by itself, a lost stop would leave Finish waiting.
    if (round % 50 == 0) run.Stop();
    run.Start();
    for (int turn = 0; turn < round; ++turn) std::this_thread::yield();
    if (round % 50 != 0) run.Stop();
    ASSERT_FALSE(run.Finish());
  }
  // The stops so far are used up, so this build gets as far as "holding". It is then left running,
  // and the run is destroyed in that state.
  run.Start();
  run.AwaitLog(u"holding");
}

}  // namespace
}  // namespace Norvik::Core
