#include "Core/Logging/BuildRecorder.h"

#include "Core/Logging/ArchiveQueries.h"
#include "Core/Logging/LogUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

constexpr Os::TMilliSeconds CommitInterval{2000};
constexpr int MessagesInLastError = 20;
constexpr TDateTime TerminatedEndTime{2.0};

// Most of the cost of an insert is paid once for a statement, however many rows it has. "OR FAIL" spares the engine
// from keeping what it would need to undo a part of the statement.
constexpr size_t MessagesInBatch = 64;
constexpr size_t ValuesInMessage = 3;
constexpr std::string_view InsertMessage = "INSERT OR FAIL INTO CZMessages (ParentID, Message, Tag) VALUES (?,?,?)";

const std::string& InsertMessageBatch() {
  static const std::string statement = [] {
    std::string text(InsertMessage);
    for (size_t row = 1; row < MessagesInBatch; ++row) text += ",(?,?,?)";
    return text;
  }();
  return statement;
}

Sql::TValue NullIfEmpty(StringView text) { return text.empty() ? Sql::TValue() : Sql::TValue(text); }

String LongDateTime(TDateTime time) { return DateToStr(time) + u" " + TimeToStr(time); }

[[noreturn]] void RaiseNoParent(StringView actionID, StringView details) {
  throw Exception(u"Unable to find parent id of action. ActionID: " + actionID + details +
                  u" PLEASE REPORT THIS ERROR WITH AS MUCH INFORMATION AS POSSIBLE");
}

[[noreturn]] void RaiseUnknownAction(TLogKey action, StringView details = {}) {
  RaiseNoParent(action.ID, u" Instance: " + IntToStr(action.Instance) + details);
}

}  // namespace

void TBuildRecorder::TLogIdCache::Add(TLogKey key, int64_t logID) {
  if (TEntry* entry = FindValue(FCache, key.ID)) {
    *entry = {key.Instance, logID};
  } else {
    FCache.emplace(key.ID, TEntry{key.Instance, logID});
  }
}

std::optional<int64_t> TBuildRecorder::TLogIdCache::TestCache(TLogKey key) const {
  const TEntry* entry = FindValue(FCache, key.ID);
  return entry && entry->Instance == key.Instance ? std::optional(entry->LogID) : std::nullopt;
}

void TBuildRecorder::TActionCounts::Count(TCZActionStatus status) {
  using enum TCZActionStatus;
  ++Total;
  Successful += status == bsCompleted;
  Skipped += status == bsSkipped || status == bsCompletedSkipped;
  Errors += status == bsError;
  Ignored += status == bsErrorIgnored;
}

Sql::TDatabase& TBuildRecorder::Writer() {
  FDatabase.Begin();
  return FDatabase;
}

void TBuildRecorder::Flush() {
  const Finally forget([&] { FPendingMessages.clear(); });
  std::span<const Sql::TValue> values = FPendingMessages;
  if (values.size() == MessagesInBatch * ValuesInMessage) {
    Writer().Run(InsertMessageBatch(), values);
    return;
  }
  for (; !values.empty(); values = values.subspan(ValuesInMessage)) {
    Writer().Run(InsertMessage, values.first(ValuesInMessage));
  }
}

void TBuildRecorder::Commit() {
  Flush();
  FDatabase.Commit();
  FLastCommit = Os::TickCount();
}

void TBuildRecorder::CheckTransaction() {
  if (Os::TickCount() - FLastCommit <= CommitInterval) return;
  Flush();
  try {
    Commit();
  } catch (const Sql::EDatabaseError& error) {
    if (error.IsDamage()) throw;
    throw ECZLogErrorException(error.Message());
  }
}

void TBuildRecorder::Abandon() {
  FBuild.reset();
  Commit();
}

void TBuildRecorder::StartBuild(const TLogBuildStart& start) {
  FLastCommit = Os::TickCount();
  const auto previous = start.IsRestart ? ArchiveQueries::LatestHistoryItem(FDatabase, FServerProjectID) : std::nullopt;
  FServerProjectID = start.ServerProjectID;
  FBuild = previous ? ContinueBuild(previous->BuildID) : InsertBuild(start);
}

TBuildRecorder::TBuild TBuildRecorder::InsertBuild(const TLogBuildStart& start) {
  TBuild build{.ID = NewGUIDString()};
  build.LogID =
      Writer().Insert("INSERT INTO CZLog (BuildID, LogType, StartTime, ItemName, Result) VALUES (?, ?, ?, ?, TRUE)",
                      {build.ID, TLogType::Build, start.Time, start.Title});
  Writer().Run(
      "INSERT INTO CZBuildHistory (BuildID, LogID, ServerProjectID, StartTime, BuildTitle, BuildAutoStarted, "
      "StartedBy, Deleted, Result) VALUES (?, ?, ?, ?, ?, ?, ?, FALSE, TRUE)",
      {build.ID, build.LogID, NullIfEmpty(start.ServerProjectID), start.Time, start.Title, start.IsAutoStart,
       start.StartedBy});
  return build;
}

TBuildRecorder::TBuild TBuildRecorder::ContinueBuild(StringView buildID) {
  Sql::TRows row = FDatabase.Query("SELECT count(*), LogID FROM CZLog WHERE BuildID = ? AND LogType = ?",
                                   {buildID, TLogType::Build});
  if (!row.Next() || row.Integer(0) != 1) throw Exception(u"Unable to find LogID of inserted record in StartBuild");
  return {.ID = String(buildID), .LogID = row.Int64(1)};
}

void TBuildRecorder::EndBuild(const TLogBuildEnd& end) {
  FinishBuild([&] { StoreBuildEnd(end, end.Time, LastActionErrorText(end.ActionInError)); });
}

void TBuildRecorder::TerminateBuild() {
  FinishBuild([&] {
    StoreBuildEnd({.Result = false, .Time = TerminatedEndTime, .IsStopped = true}, TDateTime{}, u"BUILD TERMINATED");
  });
}

void TBuildRecorder::FinishBuild(const std::function<void()>& storeEnd) {
  std::exception_ptr firstFailure;
  const auto attempt = [&](const auto& step) {
    try {
      step();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  };
  attempt([&] { Flush(); });
  attempt(storeEnd);
  attempt([&] { Abandon(); });
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void TBuildRecorder::StoreBuildEnd(const TLogBuildEnd& end, TDateTime rowEndTime, StringView lastError) {
  Writer().Run("UPDATE CZLog SET EndTime = ?, Result = ? WHERE LogID = ?", {rowEndTime, end.Result, FBuild->LogID});
  const TActionCounts& counts = FBuild->Counts;
  const int changed = Writer().Run(
      "UPDATE CZBuildHistory SET EndTime = ?, Result = ?, BuildStopped = ?, ErrorActionID = ?, LastError = ?, "
      "TotalActions = ?, SuccessfulActions = ?, SkippedActions = ?, ErrorActions = ?, IgnoredActions = ? "
      "WHERE BuildID = ?",
      {end.Time, end.Result, end.IsStopped, NullIfEmpty(end.ActionInError.ID), lastError, counts.Total,
       counts.Successful, counts.Skipped, counts.Errors, counts.Ignored, FBuild->ID});
  Assert(changed > 0, u"The build is missing from the log file's history");
}

String TBuildRecorder::LastActionErrorText(TLogKey action) {
  const std::optional<int64_t> logID = FindRow(action);
  if (!logID) return {};
  std::vector<String> messages =
      FDatabase.QueryTexts("SELECT Message FROM CZMessages WHERE ParentID = ? ORDER BY MessageID DESC LIMIT ?",
                           {*logID, MessagesInLastError});
  std::ranges::reverse(messages);
  Sql::TRows row = FDatabase.Query("SELECT ItemName, ActionName FROM CZLog WHERE LogID = ?", {*logID});
  const String heading = row.Next() ? Format(u"Action \"%s\" [%s] failed.\r\n", row.Text(0), row.Text(1)) : String();
  return heading + Join(messages, LineBreak);
}

void TBuildRecorder::SetLogTitle(StringView title) {
  const String text = SafeSQLString(title);
  Writer().Run("UPDATE CZLog SET ItemName = ? WHERE LogID = ?", {text, FBuild->LogID});
  Writer().Run("UPDATE CZBuildHistory SET BuildTitle = ? WHERE BuildID = ?", {text, FBuild->ID});
}

std::optional<int64_t> TBuildRecorder::FindRow(TLogKey key) {
  if (key.ID.empty()) return std::nullopt;
  if (const auto cached = FBuild->Rows.TestCache(key)) return cached;
  if (key.Instance < 0) return std::nullopt;
  const int64_t logID =
      FDatabase.QueryInteger("SELECT LogID FROM CZLog WHERE BuildID = ? AND ActionID = ? AND Instance = ?",
                             {FBuild->ID, key.ID, key.Instance});
  if (logID == 0) return std::nullopt;
  FBuild->Rows.Add(key, logID);
  return logID;
}

void TBuildRecorder::StartActionList(TLogKey list, TLogKey parentAction, StringView title, TDateTime time) {
  const int64_t parent = FindRow(parentAction).value_or(FBuild->LogID);
  const int64_t logID = Writer().Insert(
      "INSERT INTO CZLog (BuildID, ActionID, Instance, ParentID, LogType, StartTime, ItemName, Result) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, TRUE)",
      {FBuild->ID, list.ID, list.Instance, parent, TLogType::ActionList, time, title});
  FBuild->Rows.Add(list, logID);
  CheckTransaction();
}

void TBuildRecorder::EndActionList(TLogKey list, TDateTime time, bool result) {
  if (const auto row = FindRow(list)) {
    Writer().Run("UPDATE CZLog SET EndTime = ?, Result = ? WHERE LogID = ? AND LogType = ?",
                 {time, result, *row, TLogType::ActionList});
  }
}

int64_t TBuildRecorder::ParentRowOf(const TLogActionStart& start) {
  if (start.ParentAction.ID.empty()) {
    Assert(!start.ActionList.ID.empty(), u"An action needs a parent action or an action list");
    return FindRow(start.ActionList).value_or(FBuild->LogID);
  }
  if (const auto row = FindRow(start.ParentAction)) return *row;
  if (const auto row = FindRow(start.ActionList)) return *row;
  RaiseNoParent(start.Action.ID,
                Format(u" ActionListID: %s ParentActionID: %s ActionName: %s ActionType: %s ActionStatus: %d"
                       u" Instance: %d Parent Instance: %d ActionList Instance: %d Message: %s DateTime: %s",
                       start.ActionList.ID, start.ParentAction.ID, start.ActionName, start.ActionType,
                       static_cast<int>(start.Status), start.Action.Instance, start.ParentAction.Instance,
                       start.ActionList.Instance, start.Title, LongDateTime(start.Time)));
}

void TBuildRecorder::StartAction(const TLogActionStart& start) {
  const int64_t parent = ParentRowOf(start);
  const int64_t logID = Writer().Insert(
      "INSERT INTO CZLog (BuildID, ActionID, OriginalActionID, Instance, ParentID, LogType, StartTime, ItemName, "
      "ActionName, ActionType, Status, Hidden, Result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, TRUE)",
      {FBuild->ID, start.Action.ID, start.OriginalActionID, start.Action.Instance, parent, TLogType::Action, start.Time,
       start.Title, start.ActionName, start.ActionType, start.Status, start.Hidden});
  FBuild->Rows.Add(start.Action, logID);
  CheckTransaction();
}

void TBuildRecorder::EndAction(const TLogActionEnd& end) {
  if (!end.IsGroup) FBuild->Counts.Count(end.Status);
  if (const auto row = FindRow(end.Action)) {
    if (end.IsGroup) {
      Writer().Run("UPDATE CZLog SET EndTime = ? WHERE LogID = ? AND LogType = ?", {end.Time, *row, TLogType::Action});
    } else {
      Writer().Run("UPDATE CZLog SET EndTime = ?, Result = ?, Status = ? WHERE LogID = ? AND LogType = ?",
                   {end.Time, end.Result, end.Status, *row, TLogType::Action});
    }
    FBuild->OpenGroups.erase(*row);
  }
  if (const auto list = end.Result || end.IsGroup ? std::nullopt : FindRow(end.ActionList)) {
    Writer().Run("UPDATE CZLog SET Result = FALSE WHERE LogID = ? AND LogType = ?", {*list, TLogType::ActionList});
  }
  CheckTransaction();
}

void TBuildRecorder::ActionChildrenDone(TLogKey action, TLogKey list, bool hasChildErrors) {
  if (hasChildErrors) {
    for (const TLogKey key : {action, list}) {
      if (const auto row = FindRow(key)) Writer().Run("UPDATE CZLog SET HasChildErrors = TRUE WHERE LogID = ?", {*row});
    }
  }
  CheckTransaction();
}

void TBuildRecorder::SetActionLogTitle(TLogKey action, StringView title) {
  const String text = SafeSQLString(title);
  if (action.Instance < 0) {
    Writer().Run("UPDATE CZLog SET ItemName = ? WHERE BuildID = ? AND ActionID = ? AND LogType = ?",
                 {text, FBuild->ID, action.ID, TLogType::Action});
  } else if (const auto row = FindRow(action)) {
    Writer().Run("UPDATE CZLog SET ItemName = ? WHERE LogID = ? AND LogType = ?", {text, *row, TLogType::Action});
  }
}

void TBuildRecorder::AddMessage(int64_t row, StringView text, TStatusTag tag) {
  Sql::TValue values[ValuesInMessage] = {row, text, tag};
  FPendingMessages.insert(FPendingMessages.end(), std::move_iterator(std::begin(values)),
                          std::move_iterator(std::end(values)));
  if (FPendingMessages.size() == MessagesInBatch * ValuesInMessage) Flush();
}

void TBuildRecorder::LogMessage(TLogKey action, StringView text, TStatusTag tag, TDateTime time) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action, u" Message: " + text + u" DateTime: " + LongDateTime(time));
  AddMessage(*row, text, tag);
  CheckTransaction();
}

void TBuildRecorder::LogTargetMessage(TLogKey parent, StringView text, TStatusTag tag) {
  AddMessage(FindRow(parent).value_or(FBuild->LogID), text, tag);
}

void TBuildRecorder::StartMessageGroup(TLogKey action, StringView name, TMessageGroupType type, TStatusTag tag) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action, u" Group: " + name);
  Flush();
  const String marker = GroupStartMarker + IntToStr(static_cast<int>(type)) + u"@" + name;
  const int64_t messageID = Writer().Insert(InsertMessage, {*row, marker, tag});
  FBuild->OpenGroups[*row].push_back({messageID, tag});
  CheckTransaction();
}

void TBuildRecorder::EndMessageGroup(TLogKey action, TStatusTag tag) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action);
  AddMessage(*row, GroupEndMarker, tag);
  if (std::vector<TOpenGroup>* groups = FindValue(FBuild->OpenGroups, *row)) {
    const TOpenGroup group = groups->back();
    groups->pop_back();
    if (groups->empty()) FBuild->OpenGroups.erase(*row);
    if (group.Tag != tag) Writer().Run("UPDATE CZMessages SET Tag = ? WHERE MessageID = ?", {tag, group.MessageID});
  }
  CheckTransaction();
}

}  // namespace Norvik::Core
