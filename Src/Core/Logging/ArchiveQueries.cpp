/*
 * Answers questions about an archive by running SELECT statements and turning their rows into item
 * structs. The look-ups of log rows each pass a condition and its values to ItemsWhere, which
 * holds their one column list and its mapping by position. LatestHistoryItem finds a build id and
 * lets HistoryItem load it, and MessageLines splits what ForEachMessage streams. No state is kept
 * between calls, and only rows that are already in the database are seen, so a recorder has to
 * flush what it holds first. Search needs ContainsText, which is not built into SQLite, to be
 * registered on the connection.
 */
#include "Core/Logging/ArchiveQueries.h"

#include "Core/Logging/ArchiveSchema.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core::ArchiveQueries {
namespace {

using Sql::TDatabase;
using enum TCZActionStatus;

// The condition is appended after WHERE as it stands, so it may also carry ORDER BY and LIMIT. The
// column list and the indexes in the loop must change together.
TCZLogItemCollection ItemsWhere(TDatabase& database, const std::string& condition,
                                std::initializer_list<Sql::TValue> values) {
  Sql::TRows row = database.Query(
      "SELECT LogID, ParentID, LogType, ActionID, Instance, ItemName, ActionType, Status, StartTime, EndTime, Result "
      "FROM CZLog WHERE " +
          condition,
      values);
  TCZLogItemCollection items;
  while (row.Next()) {
    // Any other type, a build's own row included, is reported as an action.
    const bool isList = TLogType{row.Integer(2)} == TLogType::ActionList;
    items.push_back({.LogID = row.Int64(0),
                     .ParentLogID = row.Int64(1),
                     .LogItemType = isList ? TLogItemType::liActionList : TLogItemType::liAction,
                     .ActionID = row.Text(3),
                     .Instance = row.Integer(4),
                     .LogTitle = row.Text(5),
                     .ActionType = row.Text(6),
                     .Status = static_cast<TCZActionStatus>(row.Integer(7)),
                     .StartTime = row.DateTime(8),
                     .EndTime = row.DateTime(9),
                     .Result = row.Boolean(10)});
  }
  return items;
}

// Shortens the caller's view only on a match; otherwise the text stays whole for the next prefix
// to be tried.
bool TakePrefix(StringView& text, StringView prefix) {
  if (!StartsWithText(text, prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

// Builds that are marked as deleted count too, so this can exceed the number of ids that BuildIDs
// gives without them.
int BuildCount(TDatabase& database) {
  return static_cast<int>(database.QueryInteger(
      "SELECT count(*) FROM CZLog WHERE LogID IN (SELECT LogID FROM CZBuildHistory) AND LogType = ?",
      {TLogType::Build}));
}

std::vector<String> BuildIDs(TDatabase& database, TDeletedBuilds deleted, TBuildOrder order) {
  // The rowid settles the order of builds with the same start time.
  const std::string sorting = order == TBuildOrder::NewestFirst ? "StartTime DESC, rowid DESC" : "StartTime, rowid";
  // Binding true to the first placeholder lets every build through. IS NOT TRUE also keeps builds
  // whose Deleted is null, which NOT Deleted would drop.
  return database.QueryTexts("SELECT BuildID FROM CZBuildHistory WHERE ? OR Deleted IS NOT TRUE ORDER BY " + sorting,
                             {deleted == TDeletedBuilds::Include});
}

// An aggregate without GROUP BY gives one row even when nothing matches, so the count can be
// tested: 0 for an unknown id, 2 for a duplicate. Only with a count of 1 do the other columns
// belong to a definite build.
TCZBuildHistoryItem HistoryItem(TDatabase& database, StringView buildID) {
  Sql::TRows row = database.Query(
      "SELECT count(*), BuildID, BuildTitle, LogID, StartTime, EndTime, Result, Deleted, TotalActions, "
      "SuccessfulActions, SkippedActions, ErrorActions, IgnoredActions FROM CZBuildHistory WHERE BuildID = ?",
      {buildID});
  if (!row.Next() || row.Integer(0) != 1) {
    throw Exception(
        Format(u"Invalid record count loading history item. BuildID:%s RecordCount: %d", buildID, row.Integer(0)));
  }
  return {.BuildID = row.Text(1),
          .BuildTitle = row.Text(2),
          .LogID = row.Int64(3),
          .StartTime = row.DateTime(4),
          .EndTime = row.DateTime(5),
          .Result = row.Boolean(6),
          .Deleted = row.Boolean(7),
          .TotalActions = row.Integer(8),
          .SuccessfulActions = row.Integer(9),
          .SkippedActions = row.Integer(10),
          .ErrorActions = row.Integer(11),
          .IgnoredErrors = row.Integer(12)};
}

// The latest build is the one with the highest LogID, whatever its start time says.
std::optional<TCZBuildHistoryItem> LatestHistoryItem(TDatabase& database, StringView serverProjectID) {
  const std::vector<String> latest = database.QueryTexts(
      "SELECT BuildID FROM CZBuildHistory WHERE Deleted IS NOT TRUE AND (?1 = '' OR ServerProjectID = ?1) "
      "ORDER BY LogID DESC LIMIT 1",
      {serverProjectID});
  if (latest.empty()) return std::nullopt;
  return HistoryItem(database, latest.front());
}

// A build is inserted with a true Result, so the test of EndTime is what keeps a running build
// out.
int ActionCountOfLastGoodBuild(TDatabase& database) {
  return static_cast<int>(database.QueryInteger(
      "SELECT TotalActions FROM CZBuildHistory WHERE Result AND BuildStopped IS NOT TRUE AND EndTime NOT NULL "
      "ORDER BY LogID DESC, rowid DESC LIMIT 1"));
}

std::optional<TCZLogItem> LogItem(TDatabase& database, int64_t logID) {
  TCZLogItemCollection items = ItemsWhere(database, "LogID = ?", {logID});
  if (items.empty()) return std::nullopt;
  return std::move(items.front());
}

// A hidden action is listed in spite of the filter when it failed or its error was ignored, so
// that errors stay visible in the tree.
TCZLogItemCollection Children(TDatabase& database, StringView buildID, int64_t parentLogID, THiddenActions hidden) {
  Assert(parentLogID > 0, u"ParentLogID must be above 0");
  // The "+" keeps the planner from reading the whole build through its index.
  return ItemsWhere(
      database,
      "ParentID = ? AND +BuildID = ? AND LogType <> ? AND (? OR Hidden IS NOT TRUE OR Status IN (?, ?)) ORDER BY LogID",
      {parentLogID, buildID, TLogType::Build, hidden == THiddenActions::Include, bsError, bsErrorIgnored});
}

TCZLogItemCollection ActionsInError(TDatabase& database, StringView buildID, int limit) {
  // A limit of 1 asks for the newest error, but a limit of 3 gives the three oldest. Zero or less
  // becomes -1, which SQLite takes as no limit.
  const std::string sorting = limit == 1 ? "LogID DESC" : "LogID";
  return ItemsWhere(
      database, "BuildID = ? AND LogType = ? AND NOT Result AND Status NOT IN (?, ?) ORDER BY " + sorting + " LIMIT ?",
      {buildID, TLogType::Action, bsSkipped, bsCompletedSkipped, limit > 0 ? limit : -1});
}

TCZLogItemCollection IgnoredActionsInError(TDatabase& database, StringView buildID) {
  return ItemsWhere(database, "BuildID = ? AND LogType = ? AND Status = ? ORDER BY LogID",
                    {buildID, TLogType::Action, bsErrorIgnored});
}

TCZLogItemCollection LogsForAction(TDatabase& database, StringView buildID, StringView actionID) {
  return ItemsWhere(database, "BuildID = ? AND ActionID = ? AND LogType = ? ORDER BY LogID",
                    {buildID, actionID, TLogType::Action});
}

// Without a prefix both titles and messages are searched. "action:copy" binds "copy" with ?3 true
// and ?5 false, so only titles of actions can match. The message branch has no test of LogType, so
// it also finds lists and the build's own row.
TCZLogItemCollection Search(TDatabase& database, StringView buildID, StringView searchText) {
  // This must come before the query, since it shortens the text that is bound as ?2.
  const bool titlesOnly = TakePrefix(searchText, u"action:");
  const bool messagesOnly = !titlesOnly && TakePrefix(searchText, u"message:");
  return ItemsWhere(database,
                    "BuildID = ?1 AND (?3 AND LogType = ?4 AND ContainsText(ItemName, ?2) OR ?5 AND EXISTS "
                    "(SELECT 1 FROM CZMessages WHERE CZMessages.ParentID = CZLog.LogID AND ContainsText(Message, ?2))) "
                    "ORDER BY LogID",
                    {buildID, searchText, !messagesOnly, TLogType::Action, !titlesOnly});
}

void ForEachMessage(TDatabase& database, int64_t logID, const std::function<void(StringView, TStatusTag)>& visit) {
  Sql::TRows row = database.Query("SELECT Message, Tag FROM CZMessages WHERE ParentID = ? ORDER BY MessageID", {logID});
  while (row.Next()) visit(row.Text(0), static_cast<TStatusTag>(row.Integer(1)));
}

// Each line of a message gets the tag of the whole message, so a text of two lines gives two
// entries with one tag.
TCZLogMessagesCollection MessageLines(TDatabase& database, int64_t logID) {
  TCZLogMessagesCollection lines;
  ForEachMessage(database, logID, [&](StringView text, TStatusTag tag) {
    // With one more break, an empty text and a final break each give an empty line.
    for (String& line : SplitLines(text + LineBreak)) lines.push_back({std::move(line), tag});
  });
  return lines;
}

}  // namespace Norvik::Core::ArchiveQueries
