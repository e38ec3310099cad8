/*
 * Records builds through the fixture and queries them back: which builds remain, the rows and
 * messages of one build, text search and statistics. Deleting a build removes its rows but keeps
 * its history entry marked as deleted. GetLogCount therefore drops, while the success ratio and a
 * history query that includes deleted builds still count it.
 */
#include "ArchiveFixture.h"
#include "Core/IoC/IoC.h"
#include "Core/Logging/BuildHistoryCollection.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using Queries = TOpenArchiveFixture;

String Titles(const TCZLogItemCollection& items) {
  String titles;
  for (const TCZLogItem& item : items) titles += item.LogTitle + u";";
  return titles;
}

TEST_F(Queries, OnlyTheNewestBuildsKeepTheirRows) {
  std::vector<String> builds;
  for (int number = 0; number < 30; ++number) builds.push_back(RecordBuild());
  EXPECT_EQ(Archive->GetLogCount(), 25);
  EXPECT_EQ(Archive->GetBuildHistoryIDs(TDeletedBuilds::Include, TBuildOrder::OldestFirst), builds);
  // The oldest five of thirty have lost their rows, hence rend() - 5. All of them start at the
  // same time, so their order has to come from the recording.
  EXPECT_EQ(Archive->GetBuildHistoryIDs(TDeletedBuilds::Exclude, TBuildOrder::NewestFirst),
            std::vector(builds.rbegin(), builds.rend() - 5));
  // A message left without its row would lower the second count.
  EXPECT_EQ(Sqlite("SELECT count(*), count(LogID) FROM CZMessages LEFT JOIN CZLog ON LogID = CZMessages.ParentID"),
            "25|25\n");
  // A limit of -5 acts as 1.
  Archive->SetMaxEntries(-5);
  RecordBuild();
  EXPECT_EQ(Archive->GetLogCount(), 1);
}

TEST_F(Queries, DeletedBuildsStayInTheHistory) {
  const auto history = TCoreIoC::Resolve<ICZBuildHistoryCollection>();
  // The collection raises until it is given an archive.
  EXPECT_THROW(history->GetCount(), EAssertionFailed);
  history->LogArchive = Archive;
  const String first = RecordBuild();
  StartBuild();
  RunAction(u"Loud", bsCompleted, {String(500'000, u'x')});
  EndBuild();

  history->DeleteBuildLog(LowerCase(first));
  EXPECT_EQ(history->GetCount(), 1);
  EXPECT_TRUE(history->GetBuildHistoryItemByID(LowerCase(first))->Deleted);
  history->ClearHistory();
  EXPECT_EQ(Archive->GetLatestBuildHistoryItem(), std::nullopt);
  EXPECT_EQ(Archive->GetBuildSuccessRatio().GoodBuilds, 2);
  StartBuild();
  // SQLite keeps freed pages in the file, so the deleted 500,000 characters still take up space
  // until it is packed, which must work during a build too.
  Archive->PackLogfile();
  EXPECT_LT(ReadTestFile(u"build.czl8").size(), 100'000);
}

TEST_F(Queries, RowsAndMessagesOfARunningBuild) {
  const String build = StartBuild();
  for (const StringView id : {u"E1", u"E2", u"E3"}) RunAction(id, bsError, {u"one\r\ntwo\r\n", u""});
  for (const auto& [id, status] : {std::pair(u"Quiet", bsCompleted), std::pair(u"Ignored", bsErrorIgnored)}) {
    StartAction(id, {}, true);
    EndAction(id, status);
  }

  const TCZLogItem target = Archive->GetLogItems(build, Latest().LogID, THiddenActions::Exclude).at(0);
  EXPECT_EQ(target.LogItemType, TLogItemType::liActionList);
  // Ignored is hidden like Quiet, yet its ignored error keeps it in the list.
  EXPECT_EQ(Titles(Archive->GetLogItems(build, target.LogID, THiddenActions::Exclude)), u"E1;E2;E3;Ignored;");
  EXPECT_EQ(Titles(Archive->GetLogItems(build, target.LogID, THiddenActions::Include)), u"E1;E2;E3;Quiet;Ignored;");
  // A maximum of 0 means no limit.
  EXPECT_EQ(Titles(Archive->GetActionsInError(build, 0)), u"E1;E2;E3;");
  EXPECT_EQ(Titles(Archive->GetActionsInError(build, 2)), u"E1;E2;");
  EXPECT_EQ(Titles(Archive->GetLastErrorAction(build)), u"E3;");
  EXPECT_EQ(Titles(Archive->GetIgnoredActionsInError(build)), u"Ignored;");

  const int64_t logID = Archive->GetLogsForAction(build, u"e2").at(0).LogID;
  EXPECT_EQ(TimeToStr(Archive->GetLogEntry(build, logID).value().GetRunTime()), u"00:00:02");
  // Messages come back as lines: the break at the end of the first one gives an empty third line,
  // and the empty second message gives the fourth.
  EXPECT_EQ(Archive->GetMessagesForLogItem(build, logID), (TCZLogMessagesCollection{{u"one"}, {u"two"}, {}, {}}));
}

TEST_F(Queries, SearchIsLiteralAndIgnoresCase) {
  RecordBuild();
  const String build = StartBuild();
  RunAction(u"1000", bsCompleted, {u"ÄB in a message", u"äb again"});
  RunAction(u"100% äb");
  // As LIKE patterns, both 100% and 1_00 would find 1000. Prefixes limit the search to titles or
  // messages, and an action with two matching messages is listed once. SQLite's own LIKE folds the
  // case of ASCII letters alone, so it would not match Ä with ä.
  const std::pair<StringView, StringView> cases[] = {
      {u"100%", u"100% äb;"},    {u"1_00", u""}, {u"action:ÄB", u"100% äb;"}, {u"Message:äB", u"1000;"},
      {u"äb", u"1000;100% äb;"}, {u"hi", u""},   {u"Default", u""},
  };
  for (const auto& [search, found] : cases) {
    EXPECT_EQ(Titles(Archive->FindActionsWithDescription(build, search)), found) << ToUtf8(search);
  }
}

TEST_F(Queries, StatisticsCountEndedBuildsByTheirStart) {
  // Two of the dates lie at the edges of ISO years: 2021-01-01 is in week 53, 2024-12-30 in week
  // 1. EndBuild stamps 2024-05-12 on all three builds, so counting by their ends would put them
  // all on that Sunday.
  RecordBuild(At(u"23:30"));
  RecordBuild(StrToDateTime(u"2021-01-01 00:10"), false);
  RecordBuild(StrToDateTime(u"2024-12-30 23:00"));
  StartBuild();
  const auto counted = [&](TBuildStatsType type, TBuildResults results = TBuildResults::All, TBuildPeriod period = {}) {
    const TStatsList entries = Archive->GetBuildHistoryStats(type, results, period);
    // This number includes the empty slots, which the text then leaves out.
    String text = Format(u"%d:", entries.size());
    for (const TStatsObj& entry : entries) {
      if (entry.Success + entry.Fail > 0) text += Format(u" %s=%d/%d", entry.Item, entry.Success, entry.Fail);
    }
    return text;
  };
  using enum TBuildStatsType;
  EXPECT_EQ(counted(bsTimeOfDay), u"24: 0:00=0/1 23:00=2/0");
  EXPECT_EQ(counted(bsDayOfWeek), u"7: Monday=1/0 Friday=0/1 Sunday=1/0");
  EXPECT_EQ(counted(bsByWeek), u"53: 1=1/0 19=1/0 53=0/1");
  EXPECT_EQ(counted(bsByMonth, TBuildResults::Successful), u"12: May=1/0 December=1/0");
  EXPECT_EQ(counted(bsByDay, TBuildResults::Failed), u"1: 2021-01-01=0/1");
  // The bounds name whole days: the build of 23:30 lies within 0:00 to 0:00.
  EXPECT_EQ(counted(bsByDay, TBuildResults::All, {At(u"0:00"), At(u"0:00")}), u"1: 2024-05-12=1/0");
  EXPECT_EQ(Archive->GetBuildSuccessRatio().BadBuilds, 1);
}

}  // namespace
}  // namespace Norvik::Core
