/*
 * Sends build events to the archive's Receiver methods and checks what reaches the database,
 * mostly through the sqlite3 shell. Actions, messages and called targets attach to rows started
 * before them, so the order of events matters. Rows and messages wait in batches until a commit,
 * which is why tests commit, close or end the build before they look from outside. When an event
 * cannot be recorded, the rest of that build is skipped, and the next build records again.
 */
#include <future>

#include "ArchiveFixture.h"
#include "Platform/Rtl/Convert.h"
#include "Support/OwnPath.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using Recording = TOpenArchiveFixture;
using namespace std::chrono_literals;

TEST_F(Recording, TheEndStoresTheCountsAndTheLastError) {
  StartBuild();
  // The ids are the status values. One of these statuses counts in the total alone, so a total of
  // 5 stands beside four ones.
  for (const int status : {5, 7, 9, 8}) RunAction(IntToStr(status), static_cast<TCZActionStatus>(status));
  StartAction(u"Bad");
  std::string lastMessages;
  for (int number = 1; number <= 25; ++number) {
    Log(u"Bad", IntToStr(number));
    // LastError keeps the last 20 messages, so 6 to 25 remain of 25.
    if (number >= 6) lastMessages += "\r\n" + std::to_string(number);
  }
  Archive->Receiver_SetActionLogTitle({u"Bad"}, u"O'Brien");
  EndAction(u"Bad", bsError);
  // An end sent as a group does not change the finished action: its row still reads 1|5, and
  // ErrorActions stays 1.
  Archive->Receiver_EndAction({.Action = {u"5"}, .ActionList = Target, .Status = bsError, .IsGroup = true});
  Archive->Receiver_SetLogTitle(u"a\r\nb");
  Archive->Receiver_EndBuild({.Result = false, .Time = At(u"11:00:00"), .ActionInError = {u"Bad"}});

  EXPECT_EQ(Sqlite("SELECT BuildTitle, Result, TotalActions, SuccessfulActions, ErrorActions, IgnoredActions, "
                   "SkippedActions, ErrorActionID, LastError FROM CZBuildHistory"),
            "a b|0|5|1|1|1|1|Bad|Action \"O Brien\" [Name] failed." + lastMessages + "\n");
  EXPECT_EQ(Sqlite("SELECT ItemName, Result, Status FROM CZLog LIMIT 3"), "a b|0|\nDefault|0|\n5|1|5\n");
  EXPECT_EQ(TimeToStr(Latest().GetRunTime()), u"01:00:00");
}

TEST_F(Recording, RowsAndMessagesFindTheirParents) {
  StartBuild();
  const auto start = [&](TLogKey action, TLogKey parent, TLogKey list) {
    Archive->Receiver_StartAction({.Action = action, .ParentAction = parent, .ActionList = list});
  };
  // A row goes under its parent action if that is found, ignoring case, or else under its list.
  // Loop 2 names no parent and an unknown list, and lands under the build, row 1. B has an unknown
  // parent and falls back to its list, row 2. C has an unknown parent and an unknown list, which
  // raises.
  start({u"Loop", 1}, {}, Target);
  start({u"Loop", 2}, {}, {u"unknown"});
  start({u"A"}, {u"LOOP", 1}, Target);
  start({u"B"}, {u"unknown"}, Target);
  Archive->Receiver_StartActionList({u"Called"}, {u"A"}, {}, {});
  Archive->Receiver_LogMessage({u"Loop", 1}, u"first", {}, {});
  Archive->Receiver_LogMessage({u"Loop", 2}, u"second", {}, {});
  Archive->Receiver_LogTargetMessage({}, u"build", {});
  // Instance -1 renames both runs of Loop.
  Archive->Receiver_SetActionLogTitle({u"Loop", -1}, u"both");
  EXPECT_RAISES(Exception, start({u"C"}, {u"unknown"}, {u"unknown"}),
                BeginsWith(u"Unable to find parent id of action. ActionID: C ActionListID: unknown ParentActionID:"));
  EndBuild();
  EXPECT_EQ(Sqlite("SELECT LogID, ActionID, ParentID, ItemName FROM CZLog WHERE LogID > 2"),
            "3|Loop|2|both\n4|Loop|1|both\n5|A|3|\n6|B|2|\n7|Called|5|\n");
  EXPECT_EQ(Sqlite("SELECT ParentID, Message FROM CZMessages"), "3|first\n4|second\n1|build\n");
}

TEST_F(Recording, RowsThatWaitForTheirBatchAreReadAndChangedAsWrittenOnes) {
  const String buildID = StartBuild();
  std::string expected = "2|Default|0||1\n";
  // Every seventh action is written between its start and its end, so its end changes the file.
  for (int number = 0; number < 40; ++number) {
    const String id = IntToStr(number);
    StartAction(id);
    if (number % 7 == 0) Archive->Receiver_CommitLog();
    EndAction(id, number % 5 == 0 ? bsError : bsCompleted);
    const bool hasChildErrors = number == 0 || number == 39;
    // The build has row 1 and the target row 2, so the action with this number has row number + 3.
    expected += std::to_string(number + 3) + "|" + (number == 38 ? "renamed" : std::to_string(number)) + "|" +
                (number % 5 == 0 ? "0|6|" : "1|5|") + (hasChildErrors ? "1" : "") + "\n";
  }
  // Action 39 came after the loop's last explicit commit, at 35, so its row may still be waiting;
  // that of action 0 was written before its end.
  Archive->Receiver_ActionChildrenDone({u"39"}, Target, true);
  Archive->Receiver_ActionChildrenDone({u"0"}, Target, true);
  Archive->Receiver_SetActionLogTitle({u"38"}, u"renamed");
  Log(u"0", u"after its children");  // it has left the cache
  const TCZLogItemCollection last = Archive->GetLogsForAction(buildID, u"39");
  ASSERT_EQ(last.size(), 1);
  EXPECT_EQ(last[0].Status, bsCompleted);
  EXPECT_EQ(last[0].EndTime, At(u"10:00:03"));
  EndBuild();
  EXPECT_EQ(Sqlite("SELECT LogID, ItemName, Result, Status, HasChildErrors FROM CZLog WHERE LogID > 1"), expected);
  EXPECT_EQ(Sqlite("SELECT ParentID, Message FROM CZMessages"), "3|after its children\n");

  // An id is not given again after its row was deleted.
  Archive->DeleteBuildLog(buildID);
  RecordBuild();
  // The deleted build used 1 to 42 for itself, its target and 40 actions.
  EXPECT_EQ(Sqlite("SELECT min(LogID) FROM CZLog"), "43\n");
}

TEST_F(Recording, ARowThatCannotBeWrittenTakesItsMessagesWithIt) {
  RecordBuild();
  // Going on with that build, the action's row takes a key that the build has already.
  Archive->Receiver_StartBuild({.IsRestart = true});
  // Whether StartAction, Log or the commit raises depends on when the batch is written, so the
  // flag accepts any of them.
  bool raised = false;
  try {
    StartAction(u"Say");
    for (int number = 0; number < 300; ++number) Log(u"Say", u"again");
    Archive->Receiver_CommitLog();
  } catch (const Sql::EDatabaseError&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EndBuild();
  RecordBuild();
  EXPECT_EQ(
      Sqlite("SELECT count(*) FROM CZMessages WHERE Message = 'again' OR ParentID NOT IN (SELECT LogID FROM CZLog)"),
      "0\n");
}

TEST_F(Recording, MessagesKeepTheirOrderAcrossBatchesAndGroupsTakeTheTagOfTheirEnd) {
  StartBuild();
  StartAction(u"A");
  std::string expected;
  const auto logMany = [&] {
    for (int number = 0; number < 300; ++number) {
      Log(u"A", IntToStr(number));
      expected += std::to_string(number) + "|0\n";
    }
  };
  logMany();
  Archive->Receiver_StartMessageGroup({u"A"}, u"outer", TMessageGroupType::gtConsole, {});
  Archive->Receiver_StartMessageGroup({u"A"}, u"inner", TMessageGroupType::gtOther, {});
  expected += "@STARTGROUP@1@outer|3\n@STARTGROUP@5@inner|2\n";
  logMany();
  // The first end closes inner and the second closes outer, so their start rows take the tags 2
  // and 3, although 300 messages have followed them. The third finds no open group and is stored
  // without changing a start.
  for (const TStatusTag tag : {TStatusTag::Warning, TStatusTag::Error, TStatusTag::Debug}) {
    Archive->Receiver_EndMessageGroup({u"A"}, tag);
  }
  Archive->Close();
  EXPECT_EQ(Sqlite("SELECT Message, Tag FROM CZMessages"), expected + "@ENDGROUP|2\n@ENDGROUP|3\n@ENDGROUP|4\n");
}

TEST_F(Recording, WritesAreCommittedEveryTwoSeconds) {
  TTestClock clock;
  StartBuild();
  StartAction(u"A");
  // The time is checked when something is logged. After 1.5 s nothing is due; after 3 s both
  // messages are committed; 4.5 s is just 1.5 s after that commit, so the third message waits;
  // after 6 s it goes in with the fourth.
  for (const char* committed : {"0\n", "2\n", "2\n", "4\n"}) {
    clock.Advance(1500ms);
    Log(u"A", u"text");
    EXPECT_EQ(Sqlite("SELECT count(*) FROM CZMessages"), committed);
  }
}

TEST_F(Recording, OnlyAFailureOfRecordingEndsIt) {
  const String buildID = StartBuild();
  StartAction(u"A");
  // A failed export or query does not disturb the recording, so the next message is still kept.
  EXPECT_THROW(Archive->ExportBuildLog({.BuildID = buildID, .OutputFileName = OwnPath(u"no/log.txt")}), Exception);
  EXPECT_RAISES(Exception, Archive->GetActionsInError(u"x", 0),
                u"Invalid record count loading history item. BuildID:x RecordCount: 0");
  Log(u"A", u"kept");
  // B was not started, so its message has no parent. This failure ends the recording: even
  // messages for A, which has a row, are skipped until the next build.
  EXPECT_RAISES(Exception, Log(u"B", u"text"),
                u"Unable to find parent id of action. ActionID: B Instance: 0 Message: text DateTime: 2024-05-12 "
                u"10:00:02 PLEASE REPORT THIS ERROR WITH AS MUCH INFORMATION AS POSSIBLE");
  Log(u"B", u"skipped");
  Log(u"A", u"skipped");
  EndBuild(false);
  EXPECT_EQ(Sqlite("SELECT Result FROM CZBuildHistory"), "0\n");
  RecordBuild();
  EXPECT_EQ(Sqlite("SELECT Message FROM CZMessages"), "kept\nhi\n");
}

TEST_F(Recording, OnlyARestartContinuesABuild) {
  const auto start = [&](bool isRestart) {
    Archive->Receiver_StartBuild({.Time = At(u"10:00"), .IsRestart = isRestart, .ServerProjectID = u"server"});
    return Latest().BuildID;
  };
  // With no earlier build to continue, a restart begins a new one.
  const String unfinished = start(true);
  const String second = start(false);
  EXPECT_NE(second, unfinished);
  EndBuild(false);
  EXPECT_EQ(start(true), second);
  RunAction(u"Again");
  EndBuild();
  EXPECT_EQ(Archive->GetLogCount(), 2);
  EXPECT_TRUE(Latest().Result);
  // The restart went on with the row of the second build, so there are still two builds. No target
  // was started here, so Again lies directly under the build.
  EXPECT_EQ(Archive->GetLogItems(second, Latest().LogID, THiddenActions::Include).size(), 1);
}

TEST_F(Recording, ATerminatedBuildHasNoRunTimeAndIsNeverTheLastGoodOne) {
  RecordBuild();
  StartBuild();
  EXPECT_EQ(Archive->GetActionCountOfLastGoodBuild(), 1);
  Archive->Receiver_TerminateBuildNOW();
  // An end that reports success after the termination must not replace its result.
  EndBuild();
  EXPECT_EQ(Latest().GetRunTime(), TDateTime{});
  EXPECT_EQ(Archive->GetActionCountOfLastGoodBuild(), 1);
  EXPECT_EQ(Sqlite("SELECT EndTime, Result, BuildStopped, LastError FROM CZBuildHistory WHERE rowid = 2"),
            "2.0|0|1|BUILD TERMINATED\n");
}

TEST_F(Recording, AWaiterWakesAtTheEndOfTheBuildAndOnClose) {
  const auto waitAndRead = [&] {
    // Reads the end time in another thread right after waking, so it has to be stored before
    // waiters are released. A waiter that arrives after the end must return as well.
    Archive->WaitForBuildFinish();
    return Latest().EndTime;
  };
  StartBuild();
  auto waiter = std::async(std::launch::async, waitAndRead);
  for (int number = 0; number < 100; ++number) RunAction(IntToStr(number));
  EndBuild();
  EXPECT_EQ(waiter.get(), At(u"23:59:00"));

  StartBuild();
  waiter = std::async(std::launch::async, waitAndRead);
  Archive->Close();
  // A closed archive has no latest item, so Latest answers an empty one.
  EXPECT_EQ(waiter.get(), TDateTime{});
}

}  // namespace
}  // namespace Norvik::Core
