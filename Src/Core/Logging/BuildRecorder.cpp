/*
 * Records a running build, gathering log rows and messages in memory and inserting them in
 * batches. Ids are dealt out from FNextLogID in advance, so children and messages can point to
 * rows that still wait. A full batch is swapped into FWriting and inserted by the writing thread;
 * Database() waits for that thread before the connection is used again. A later change to a row
 * goes into its waiting values if it is still in FPending, and otherwise into an UPDATE.
 * StartBuild must come first, because it sets up FBuild, and EndBuild or TerminateBuild commits
 * and drops it.
 */
#include "Core/Logging/BuildRecorder.h"

#include <cstring>

#include "Core/Logging/ArchiveQueries.h"
#include "Core/Logging/LogUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

// There is no timer: the first call of CheckTransaction after more than this time commits.
constexpr Os::TMilliSeconds CommitInterval{2000};
constexpr int MessagesInLastError = 20;
constexpr TDateTime TerminatedEndTime{2.0};

// Most of the cost of an insert is paid once for a statement, however many rows it has. "OR FAIL" spares the engine
// from keeping what it would need to undo a part of the statement.
constexpr size_t MessagesInBatch = 128;
// Must equal the number of placeholders in MessageInserts.
constexpr size_t ValuesInMessage = 3;
// With 15 columns a full batch binds 960 values in one statement, so more rows or columns must be
// checked against SQLite's limit on parameters.
constexpr size_t RowsInBatch = 64;
// Messages are written with the rows, which are mostly complete then. Only an action that logs much, which leaves its
// row open, writes them by themselves.
constexpr size_t MessagesWaiting = 2 * MessagesInBatch;
/// In characters. A program's long lines come as messages of half a million characters each, and so many of them do not
/// wait for their count.
constexpr size_t TextWaiting = 4 * 1024 * 1024;

/// The statements that insert 1, 2, 4 and so on up to `Rows` rows, each row as `row` says. A full batch takes one
/// statement, and a batch that is not full is written in parts of at most eight rows, so that few statements, each
/// prepared once and none of them large, serve every size.
template <size_t Rows>
class TInserts {
  // A power of two makes the last of the doubling statements exactly one full batch.
  static_assert(std::has_single_bit(Rows));

 public:
  // At the top of each round the text holds as many rows as the statement needs, and the inner
  // loop then doubles it: 1, 2, 4 and so on.
  TInserts(std::string_view insert, std::string_view row) {
    std::string text = std::string(insert) + std::string(row);
    for (size_t rows = 1; std::string & statement : FStatements) {
      statement = text;
      for (size_t more = 0; more < rows; ++more) text += "," + std::string(row);
      rows *= 2;
    }
  }

  /// Inserts the rows of `values` in order, and answers the id of the last.
  int64_t Write(Sql::TDatabase& database, std::span<const Sql::TValue> values, size_t valuesInRow) const {
    constexpr size_t LargestPart = 8;
    const size_t rows = values.size() / valuesInRow;
    int64_t last = 0;
    // With batches of 128, 150 rows are written as 128, 8, 8, 4 and 2. No rows means no statement
    // and an answer of 0.
    for (size_t written = 0; written < rows;) {
      const size_t left = rows - written;
      const size_t part = left >= Rows ? Rows : std::bit_floor(std::min(left, LargestPart));
      // Statement n inserts 2^n rows, so the number of trailing zero bits is the index: a part of
      // 8 rows uses statement 3.
      last = database.Insert(FStatements[std::countr_zero(part)],
                             values.subspan(written * valuesInRow, part * valuesInRow));
      written += part;
    }
    return last;
  }

  const std::string& ForOne() const { return FStatements.front(); }

 private:
  // For 128 rows this is 8 statements, from 1 row to 128.
  std::array<std::string, std::bit_width(Rows)> FStatements;
};

// Both the writing thread and the recording thread come here; C++ guarantees that a local static
// is built only once even then.
const TInserts<MessagesInBatch>& MessageInserts() {
  static const TInserts<MessagesInBatch> inserts("INSERT OR FAIL INTO CZMessages (ParentID, Message, Tag) VALUES ",
                                                 "(?,?,?)");
  return inserts;
}

/// The columns of a row that waits, in the order of its insert. Its id is not among them: the engine gives the next,
/// which is the one that the row was given, and finds the end of the table faster than the place of an id.
namespace TColumn {
// The order must match the column list in RowInserts, and Count the number of its placeholders,
// since values are bound by position.
enum TColumn {
  ParentID,
  BuildID,
  ActionID,
  OriginalActionID,
  Instance,
  LogType,
  StartTime,
  EndTime,
  Result,
  ItemName,
  ActionName,
  ActionType,
  Status,
  Hidden,
  HasChildErrors,
  Count
};
}  // namespace TColumn

const TInserts<RowsInBatch>& RowInserts() {
  static const TInserts<RowsInBatch> inserts(
      "INSERT OR FAIL INTO CZLog (ParentID, BuildID, ActionID, OriginalActionID, Instance, LogType, StartTime, "
      "EndTime, Result, ItemName, ActionName, ActionType, Status, Hidden, HasChildErrors) VALUES ",
      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  return inserts;
}

/// As the engine would give it: an id is never used twice, also not after its row was deleted.
int64_t NextFreeLogID(Sql::TDatabase& database) {
  const int64_t highest = database.QueryInteger("SELECT max(LogID) FROM CZLog");
  // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table, and a query of a
  // missing table would fail.
  const bool counted = database.QueryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'") > 0;
  // If rows up to 50 were given out and those above 40 deleted, the highest id is 40 but the
  // sequence says 50, and the next id is 51.
  return 1 + std::max(highest, counted ? database.QueryInteger("SELECT seq FROM sqlite_sequence WHERE name = 'CZLog'")
                                       : int64_t{0});
}

bool HasType(const Sql::TValue* row, TLogType type) {
  return std::get<int64_t>(row[TColumn::LogType].Data) == static_cast<int64_t>(type);
}

// Stores a missing id as null, so that it is not taken for an id that is empty text.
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

// Compares the exact characters, although the id columns in the file ignore case. An id in other
// case misses here and is found by the query in FindRow. A LastUse of 0 marks a free slot, whose
// old id must not match.
TBuildRecorder::TLogIdCache::TRecent* TBuildRecorder::TLogIdCache::FindRecent(StringView id) {
  const auto isID = [&](const TRecent& recent) {
    return recent.LastUse != 0 && recent.ID.size() == id.size() &&
           std::memcmp(recent.ID.data(), id.data(), id.size() * sizeof(char16_t)) == 0;
  };
  // Most look-ups are of the id used last: the messages of the action that has just started.
  TRecent* found = &FRecent[FLastFound];
  if (!isID(*found)) {
    const auto other = std::ranges::find_if(FRecent, isID);
    if (other == FRecent.end()) return nullptr;
    found = &*other;
    FLastFound = static_cast<size_t>(found - FRecent.data());
  }
  // Each hit renews the slot, so that Add pushes out the one that was unused for longest.
  found->LastUse = ++FUses;
  return found;
}

// Holds one instance for each id: a new instance takes the place of the former, which FindRow can
// still look up in the file.
void TBuildRecorder::TLogIdCache::Add(TLogKey key, int64_t logID) {
  if (TRecent* recent = FindRecent(key.ID)) {
    recent->Entry = {key.Instance, logID};
    return;
  }
  // Free slots have a LastUse of 0 and are therefore taken first. Only a slot in use is moved to
  // the larger map.
  TRecent& oldest = *std::ranges::min_element(FRecent, {}, &TRecent::LastUse);
  if (oldest.LastUse != 0) FCache.insert_or_assign(std::move(oldest.ID), oldest.Entry);
  oldest.ID.assign(key.ID);
  oldest.Entry = {key.Instance, logID};
  FLastFound = static_cast<size_t>(&oldest - FRecent.data());
  oldest.LastUse = ++FUses;
}

// An entry that already belongs to another instance of the same id is kept.
void TBuildRecorder::TLogIdCache::Remove(TLogKey key) {
  if (TRecent* recent = FindRecent(key.ID)) {
    if (recent->Entry.Instance == key.Instance) recent->LastUse = 0;
    return;
  }
  if (const auto found = FCache.find(key.ID); found != FCache.end() && found->second.Instance == key.Instance) {
    FCache.erase(found);
  }
}

// A known id with another instance is a miss, so the caller never gets the row of the wrong run.
std::optional<int64_t> TBuildRecorder::TLogIdCache::TestCache(TLogKey key) {
  const TRecent* recent = FindRecent(key.ID);
  const TEntry* entry = recent ? &recent->Entry : FindValue(FCache, key.ID);
  return entry && entry->Instance == key.Instance ? std::optional(entry->LogID) : std::nullopt;
}

void TBuildRecorder::TActionCounts::Count(TCZActionStatus status) {
  using enum TCZActionStatus;
  // The total also takes in statuses that none of the four counters below knows.
  ++Total;
  Successful += status == bsCompleted;
  Skipped += status == bsSkipped || status == bsCompletedSkipped;
  Errors += status == bsError;
  Ignored += status == bsErrorIgnored;
}

bool TBuildRecorder::TPendingRows::IsFull() const { return FRows == RowsInBatch; }

// Waiting ids are consecutive, so the place follows from the id: with a first id of 101 and 3
// rows, 103 is at index 2 and 104 gives null.
Sql::TValue* TBuildRecorder::TPendingRows::Find(int64_t logID) {
  const auto row = static_cast<size_t>(logID - FFirstID);
  return logID >= FFirstID && row < FRows ? &FValues[row * TColumn::Count] : nullptr;
}

// The answer points into FValues, which may move when it grows, so it must not be used after the
// next Add.
Sql::TValue* TBuildRecorder::TPendingRows::Add(int64_t logID) {
  if (FRows == 0) FFirstID = logID;
  Assert(logID == FFirstID + static_cast<int64_t>(FRows), u"Rows must wait in order");
  // Storage grows by one row only when no slot from an earlier batch is left to use again.
  if (FValues.size() == FRows * TColumn::Count) FValues.resize(FValues.size() + TColumn::Count);
  Sql::TValue* row = &FValues[FRows++ * TColumn::Count];
  // These two are often never set later, and a used slot would otherwise pass on the values of an
  // earlier row. The callers have to fill all other columns.
  row[TColumn::EndTime] = {};
  row[TColumn::HasChildErrors] = {};
  return row;
}

void TBuildRecorder::TPendingRows::Write(Sql::TDatabase& database) {
  // Forgets the rows also when the insert throws, but keeps their storage for the next batch.
  const Finally forget([&] { FRows = 0; });
  if (FRows == 0) return;
  const int64_t last = RowInserts().Write(database, std::span(FValues).first(FRows * TColumn::Count), TColumn::Count);
  // Their messages and children point to these ids already.
  Assert(last == FFirstID + static_cast<int64_t>(FRows) - 1, u"The log file gave its rows other ids than expected");
}

void TBuildRecorder::TPendingMessages::Add(int64_t row, StringView text, TStatusTag tag) {
  if (FValues.size() == FCount * ValuesInMessage) FValues.resize((FCount + 1) * ValuesInMessage);
  Sql::TValue* values = &FValues[FCount++ * ValuesInMessage];
  values[0] = row;
  values[1].SetText(text);
  values[2] = tag;
  FTextLength += text.size();
}

void TBuildRecorder::TPendingMessages::Write(Sql::TDatabase& database) {
  const Finally forget([&] { Clear(); });
  MessageInserts().Write(database, std::span(FValues).first(FCount * ValuesInMessage), ValuesInMessage);
}

void TBuildRecorder::TBatch::Write(Sql::TDatabase& database) {
  // When rows fail, their ids may be given again, and the messages would belong to the rows that take them.
  const Finally forget([&] { Clear(); });
  // Rows go first: if they fail, the exception keeps the messages that point to them from being
  // written.
  Rows.Write(database);
  Messages.Write(database);
}

void TBuildRecorder::TBatch::Clear() {
  Rows.Clear();
  Messages.Clear();
}

// The way to the connection for everything outside the writing thread's own task. A failure of
// that thread surfaces here, so it may be raised by a call that has nothing to do with the lost
// rows.
Sql::TDatabase& TBuildRecorder::Database() {
  try {
    FWritingThread.Wait();
  } catch (...) {
    // What waits may point to the rows that were lost, and their ids may be given again.
    FPending.Clear();
    throw;
  }
  return FDatabase;
}

// For changes: the transaction it opens stays open until Commit, across many calls.
Sql::TDatabase& TBuildRecorder::Writer() {
  Sql::TDatabase& database = Database();
  database.Begin();
  return database;
}

// Writes on the calling thread, after which queries see all that was recorded. Writer() first
// waits for the batch in the background, so rows reach the file in the order of their ids.
void TBuildRecorder::Flush() {
  const Finally forget([&] { FPending.Clear(); });
  FPending.Write(Writer());
}

void TBuildRecorder::WriteInBackground() {
  // The transaction is opened here, so that the writing thread only inserts.
  Sql::TDatabase& database = Writer();
  // Writer() has waited, so FWriting is idle and empty. From here on its rows are no longer found
  // as pending, and changes to them wait for the thread and then use UPDATE.
  std::swap(FPending, FWriting);
  FWritingThread.Run([this, &database] {
    FWriting.Write(database);
    // Much output makes a long transaction, and its commit would wait for all that it wrote.
    database.StartWriteback();
  });
}

// Fills the columns that lists and actions share; the caller must set the rest before anything can
// write the batch.
Sql::TValue* TBuildRecorder::AddRow(TLogType type, TLogKey key, int64_t parent) {
  // Handed over before the id is dealt, so that the new row becomes the first of an empty batch.
  if (FPending.Rows.IsFull()) WriteInBackground();
  const int64_t logID = FNextLogID++;
  Sql::TValue* row = FPending.Rows.Add(logID);
  row[TColumn::ParentID] = parent;
  // Only a view of the build's bytes, so FBuild must live until the row is written.
  row[TColumn::BuildID] = Sql::TValue::TUtf8View{FBuild->IDBytes};
  row[TColumn::ActionID].SetText(key.ID);
  row[TColumn::Instance] = key.Instance;
  row[TColumn::LogType] = type;
  row[TColumn::Result] = true;
  FBuild->Rows.Add(key, logID);
  return row;
}

// Null means that the row is written already or has another type. The callers then run an UPDATE
// with the same condition on LogType, which changes nothing for a wrong type.
Sql::TValue* TBuildRecorder::PendingRow(int64_t logID, std::optional<TLogType> type) {
  Sql::TValue* row = FPending.Rows.Find(logID);
  return row && (!type || HasType(row, *type)) ? row : nullptr;
}

void TBuildRecorder::Commit() {
  Flush();
  Database().Commit();
  // Reached only on success, so after a failed commit the next CheckTransaction tries again.
  FLastCommit = Os::TickCount();
}

void TBuildRecorder::CheckTransaction() {
  if (Os::TickCount() - FLastCommit <= CommitInterval) return;
  // Outside the try block, so that a failed insert keeps its own error type. Only a failed commit
  // that is not due to damage becomes an ECZLogErrorException; Commit's own flush then finds
  // nothing waiting.
  Flush();
  try {
    Commit();
  } catch (const Sql::EDatabaseError& error) {
    if (error.IsDamage()) throw;
    throw ECZLogErrorException(error.Message());
  }
}

// Commits what was recorded and then drops the build, even when the commit fails.
void TBuildRecorder::Abandon() {
  // The rows that wait take their build id from it.
  const Finally forget([&] { FBuild.reset(); });
  Commit();
}

void TBuildRecorder::StartBuild(const TLogBuildStart& start) {
  FLastCommit = Os::TickCount();
  const auto previous =
      start.IsRestart ? ArchiveQueries::LatestHistoryItem(Database(), FServerProjectID) : std::nullopt;
  FServerProjectID = start.ServerProjectID;
  // A restart without an earlier build to continue begins a new one.
  FBuild = previous ? ContinueBuild(previous->BuildID) : InsertBuild(start);
  // Read only now, because InsertBuild itself uses up an id for the build's row.
  FNextLogID = NextFreeLogID(Database());
}

// The build's row is inserted at once and not queued, since AddRow needs FBuild and every row
// without another parent needs this LogID.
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

// The cache of a continued build starts empty; FindRow brings in rows from before the restart as
// they are asked for.
TBuildRecorder::TBuild TBuildRecorder::ContinueBuild(StringView buildID) {
  Sql::TRows row = Database().Query("SELECT count(*), LogID FROM CZLog WHERE BuildID = ? AND LogType = ?",
                                    {buildID, TLogType::Build});
  if (!row.Next() || row.Integer(0) != 1) throw Exception(u"Unable to find LogID of inserted record in StartBuild");
  TBuild build{.ID = String(buildID)};
  build.LogID = row.Int64(1);
  return build;
}

void TBuildRecorder::EndBuild(const TLogBuildEnd& end) {
  // The error text is put together inside the step, which runs after the flush, because it is read
  // from the file's messages.
  FinishBuild([&] { StoreBuildEnd(end, end.Time, LastActionErrorText(end.ActionInError)); });
}

void TBuildRecorder::TerminateBuild() {
  FinishBuild([&] {
    // The history gets the fixed end time, while the build's log row gets a zero one.
    StoreBuildEnd({.Result = false, .Time = TerminatedEndTime, .IsStopped = true}, TDateTime{}, u"BUILD TERMINATED");
  });
}

// Runs all three steps even if one fails, so that as much as possible is stored and FBuild is gone
// in any case. The first exception is kept and raised at the end, since later ones may only follow
// from it.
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

// The log row and the history row take separate end times, which differ for a terminated build.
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

// Reads the newest 20 messages backwards and turns them round: of 50 messages, numbers 31 to 50
// appear in their order. An unknown action gives an empty text. Messages that still wait would be
// missed, so the caller must have flushed.
String TBuildRecorder::LastActionErrorText(TLogKey action) {
  const std::optional<int64_t> logID = FindRow(action);
  if (!logID) return {};
  std::vector<String> messages =
      Database().QueryTexts("SELECT Message FROM CZMessages WHERE ParentID = ? ORDER BY MessageID DESC LIMIT ?",
                            {*logID, MessagesInLastError});
  std::ranges::reverse(messages);
  Sql::TRows row = Database().Query("SELECT ItemName, ActionName FROM CZLog WHERE LogID = ?", {*logID});
  const String heading = row.Next() ? Format(u"Action \"%s\" [%s] failed.\r\n", row.Text(0), row.Text(1)) : String();
  return heading + Join(messages, LineBreak);
}

void TBuildRecorder::SetLogTitle(StringView title) {
  const String text = SafeSQLString(title);
  // The build's own row never waits in a batch, so it can be updated directly.
  Writer().Run("UPDATE CZLog SET ItemName = ? WHERE LogID = ?", {text, FBuild->LogID});
  Writer().Run("UPDATE CZBuildHistory SET BuildTitle = ? WHERE BuildID = ?", {text, FBuild->ID});
}

// Tries the cache and then the file. A negative instance can match only in the cache. The answer
// may be the id of a row that is not written yet, so use PendingRow before an UPDATE.
std::optional<int64_t> TBuildRecorder::FindRow(TLogKey key) {
  if (key.ID.empty()) return std::nullopt;
  if (const auto cached = FBuild->Rows.TestCache(key)) return cached;
  if (key.Instance < 0) return std::nullopt;
  // The query sees only the file, and the wanted row may still wait in memory.
  Flush();
  const int64_t logID =
      Database().QueryInteger("SELECT LogID FROM CZLog WHERE BuildID = ? AND ActionID = ? AND Instance = ?",
                              {FBuild->ID, key.ID, key.Instance});
  if (logID == 0) return std::nullopt;
  FBuild->Rows.Add(key, logID);
  return logID;
}

void TBuildRecorder::StartActionList(TLogKey list, TLogKey parentAction, StringView title, TDateTime time) {
  // A list whose parent action is unknown goes directly under the build.
  Sql::TValue* row = AddRow(TLogType::ActionList, list, FindRow(parentAction).value_or(FBuild->LogID));
  row[TColumn::StartTime] = time;
  row[TColumn::ItemName].SetText(title);
  // A list has no values for these, and the slot may still hold those of an action from an earlier
  // batch.
  for (const TColumn::TColumn column :
       {TColumn::OriginalActionID, TColumn::ActionName, TColumn::ActionType, TColumn::Status, TColumn::Hidden}) {
    row[column] = {};
  }
  CheckTransaction();
}

// The end of an unknown list is ignored. The given result replaces a failure that EndAction marked
// earlier.
void TBuildRecorder::EndActionList(TLogKey list, TDateTime time, bool result) {
  const auto logID = FindRow(list);
  if (!logID) return;
  if (Sql::TValue* row = PendingRow(*logID, TLogType::ActionList)) {
    row[TColumn::EndTime] = time;
    row[TColumn::Result] = result;
  } else {
    Writer().Run("UPDATE CZLog SET EndTime = ?, Result = ? WHERE LogID = ? AND LogType = ?",
                 {time, result, *logID, TLogType::ActionList});
  }
}

// The parent action comes before the list. The build's row is the fallback only when no parent
// action was named; one that was named but cannot be found, with no known list either, raises.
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
  // The parent is looked up before the row is added. FindRow may flush, which would write a
  // half-filled row and leave the pointer without one.
  Sql::TValue* row = AddRow(TLogType::Action, start.Action, ParentRowOf(start));
  // Mostly the action's own id, which is converted already.
  if (start.OriginalActionID == start.Action.ID) {
    row[TColumn::OriginalActionID] = row[TColumn::ActionID];
  } else {
    row[TColumn::OriginalActionID].SetText(start.OriginalActionID);
  }
  row[TColumn::StartTime] = start.Time;
  row[TColumn::ItemName].SetText(start.Title);
  row[TColumn::ActionName].SetText(start.ActionName);
  row[TColumn::ActionType].SetText(start.ActionType);
  row[TColumn::Status] = start.Status;
  row[TColumn::Hidden] = start.Hidden;
  // Must stay last: it may write the batch, after which the pointer no longer stands for this row.
  CheckTransaction();
}

void TBuildRecorder::EndAction(const TLogActionEnd& end) {
  // Counted even if the action's row is not found. Groups are left out of the counts.
  if (!end.IsGroup) FBuild->Counts.Count(end.Status);
  if (const auto logID = FindRow(end.Action)) {
    if (Sql::TValue* row = PendingRow(*logID, TLogType::Action)) {
      row[TColumn::EndTime] = end.Time;
      // A group gets only its end time and keeps the result and status from its start.
      if (!end.IsGroup) {
        row[TColumn::Result] = end.Result;
        row[TColumn::Status] = end.Status;
      }
    } else if (end.IsGroup) {
      Writer().Run("UPDATE CZLog SET EndTime = ? WHERE LogID = ? AND LogType = ?",
                   {end.Time, *logID, TLogType::Action});
    } else {
      Writer().Run("UPDATE CZLog SET EndTime = ?, Result = ?, Status = ? WHERE LogID = ? AND LogType = ?",
                   {end.Time, end.Result, end.Status, *logID, TLogType::Action});
    }
    // Message groups that the action left open are forgotten, so a late end marker changes no
    // start marker.
    if (!FBuild->OpenGroups.empty()) FBuild->OpenGroups.erase(*logID);
  }
  // A failed action also marks its list as failed; groups and successful actions leave the list
  // alone.
  if (const auto list = end.Result || end.IsGroup ? std::nullopt : FindRow(end.ActionList)) {
    if (Sql::TValue* row = PendingRow(*list, TLogType::ActionList)) {
      row[TColumn::Result] = false;
    } else {
      Writer().Run("UPDATE CZLog SET Result = FALSE WHERE LogID = ? AND LogType = ?", {*list, TLogType::ActionList});
    }
  }
  CheckTransaction();
}

void TBuildRecorder::ActionChildrenDone(TLogKey action, TLogKey list, bool hasChildErrors) {
  if (hasChildErrors) {
    for (const TLogKey key : {action, list}) {
      const auto logID = FindRow(key);
      if (!logID) continue;
      // No type is asked for, since the key may be an action or a list.
      if (Sql::TValue* row = PendingRow(*logID)) {
        row[TColumn::HasChildErrors] = true;
      } else {
        Writer().Run("UPDATE CZLog SET HasChildErrors = TRUE WHERE LogID = ?", {*logID});
      }
    }
  }
  // Keeps the cache small once an action is through. A later look-up still works, but costs a
  // flush and a query.
  FBuild->Rows.Remove(action);
  CheckTransaction();
}

void TBuildRecorder::SetActionLogTitle(TLogKey action, StringView title) {
  const String text = SafeSQLString(title);
  // A negative instance stands for all instances of the action in this build. They are changed by
  // one UPDATE, so waiting rows must be in the file first.
  if (action.Instance < 0) {
    Flush();
    Writer().Run("UPDATE CZLog SET ItemName = ? WHERE BuildID = ? AND ActionID = ? AND LogType = ?",
                 {text, FBuild->ID, action.ID, TLogType::Action});
  } else if (const auto logID = FindRow(action)) {
    if (Sql::TValue* row = PendingRow(*logID, TLogType::Action)) {
      row[TColumn::ItemName].SetText(text);
    } else {
      Writer().Run("UPDATE CZLog SET ItemName = ? WHERE LogID = ? AND LogType = ?", {text, *logID, TLogType::Action});
    }
  }
}

void TBuildRecorder::AddMessage(int64_t row, StringView text, TStatusTag tag) {
  FPending.Messages.Add(row, text, tag);
  // Hands over at 256 messages or about four million characters, whichever comes first. The rows
  // go along, as they share the batch.
  if (FPending.Messages.Count() == MessagesWaiting || FPending.Messages.TextLength() >= TextWaiting)
    WriteInBackground();
}

// A message for an unknown action raises, with its text in the error so that it is not lost
// silently.
void TBuildRecorder::LogMessage(TLogKey action, StringView text, TStatusTag tag, TDateTime time) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action, u" Message: " + text + u" DateTime: " + LongDateTime(time));
  AddMessage(*row, text, tag);
  CheckTransaction();
}

// Falls back to the build's row for an unknown parent. It does not check the time, so a commit
// waits for a later call that does.
void TBuildRecorder::LogTargetMessage(TLogKey parent, StringView text, TStatusTag tag) {
  AddMessage(FindRow(parent).value_or(FBuild->LogID), text, tag);
}

void TBuildRecorder::StartMessageGroup(TLogKey action, StringView name, TMessageGroupType type, TStatusTag tag) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action, u" Group: " + name);
  // The start marker is inserted at once, because its MessageID is needed to change its tag later.
  // Flushing first puts the action's row and earlier messages before it.
  Flush();
  // Type value 2 and the name Compile give "@STARTGROUP@2@Compile".
  const String marker = GroupStartMarker + IntToStr(static_cast<int>(type)) + u"@" + name;
  const int64_t messageID = Writer().Insert(MessageInserts().ForOne(), {*row, marker, tag});
  // Groups nest, so each row has a stack of those still open.
  FBuild->OpenGroups[*row].push_back({messageID, tag});
  CheckTransaction();
}

void TBuildRecorder::EndMessageGroup(TLogKey action, TStatusTag tag) {
  const auto row = FindRow(action);
  if (!row) RaiseUnknownAction(action);
  AddMessage(*row, GroupEndMarker, tag);
  // Without an open group, for instance after EndAction, only the end marker is added.
  if (std::vector<TOpenGroup>* groups = FindValue(FBuild->OpenGroups, *row)) {
    const TOpenGroup group = groups->back();
    groups->pop_back();
    // An empty stack is removed at once, so a stack that is found has a last element to take.
    if (groups->empty()) FBuild->OpenGroups.erase(*row);
    // A group may end with another tag than it began with, and its start marker is then changed to
    // match.
    if (group.Tag != tag) Writer().Run("UPDATE CZMessages SET Tag = ? WHERE MessageID = ?", {tag, group.MessageID});
  }
  CheckTransaction();
}

}  // namespace Norvik::Core
