#pragma once

#include <array>
#include <unordered_map>

#include "Core/Logging/ArchiveSchema.h"
#include "Core/Logging/LogRecords.h"
#include "Platform/Kernel/Clock.h"
#include "Platform/Os/WorkerThread.h"

namespace Norvik::Core {

/// Writes the running build into an archive file. This is the hottest path of a build: writes share a transaction that
/// is committed every two seconds, and rows and messages are inserted in batches. A row waits in memory until its batch
/// is full, so an action that ends soon after its start takes one insert and no update; it is given its id at once,
/// which is safe since only the holder of the archive's lock writes to it. A full batch is inserted on a thread of its
/// own while the next one gathers, so that the records of the build keep flowing meanwhile; every other use of the
/// file waits for that insert, and what it raised is raised there. Everything that reads the file must `Flush` first.
/// Memory does not grow with the build's length, since an action leaves the cache of rows once its children are done;
/// what comes for it later finds its row in the file. What records a part of a build may be called only while
/// `IsRecording`.
class TBuildRecorder {
 public:
  explicit TBuildRecorder(Sql::TDatabase& database) : FDatabase(database) {}

  bool IsRecording() const { return FBuild.has_value(); }
  /// That of the build that started last.
  const String& ServerProjectID() const { return FServerProjectID; }

  /// Makes all that was recorded visible to queries.
  void Flush();
  /// Also makes it last.
  void Commit();
  /// Commits, and leaves the current build, if any, unfinished.
  void Abandon();

  /// No build may be current.
  void StartBuild(const TLogBuildStart& start);
  /// These two store and commit as much as they can; the build is over also when they raise.
  void EndBuild(const TLogBuildEnd& end);
  void TerminateBuild();
  void SetLogTitle(StringView title);

  void StartActionList(TLogKey list, TLogKey parentAction, StringView title, TDateTime time);
  void EndActionList(TLogKey list, TDateTime time, bool result);
  void StartAction(const TLogActionStart& start);
  void EndAction(const TLogActionEnd& end);
  void ActionChildrenDone(TLogKey action, TLogKey list, bool hasChildErrors);
  void SetActionLogTitle(TLogKey action, StringView title);

  void LogMessage(TLogKey action, StringView text, TStatusTag tag, TDateTime time);
  void LogTargetMessage(TLogKey parent, StringView text, TStatusTag tag);
  void StartMessageGroup(TLogKey action, StringView name, TMessageGroupType type, TStatusTag tag);
  void EndMessageGroup(TLogKey action, TStatusTag tag);

 private:
  /// The row of the instance of each id that was used last, so a loop does not grow it. Nearly every look-up is of
  /// one of the few ids used last, which are compared before any is hashed.
  class TLogIdCache {
   public:
    void Add(TLogKey key, int64_t logID);
    std::optional<int64_t> TestCache(TLogKey key);
    /// Forgets the instance, if it is the one cached.
    void Remove(TLogKey key);

   private:
    struct THash {
      using is_transparent = void;
      // Not noexcept: the map then keeps each key's hash, and a lookup does not hash every key in its bucket again.
      size_t operator()(StringView id) const { return std::hash<StringView>()(id); }
    };
    struct TEntry {
      int Instance;
      int64_t LogID;
    };
    struct TRecent {
      String ID;
      TEntry Entry;
      uint64_t LastUse{0};  // 0 for a free slot
    };

    /// Null when the id was not used lately.
    TRecent* FindRecent(StringView id);

    // The ids used last, and the older ones. Where an id is in both, the recent entry is the newer.
    std::array<TRecent, 4> FRecent;
    size_t FLastFound{0};
    uint64_t FUses{0};
    std::unordered_map<String, TEntry, THash, std::equal_to<>> FCache;
  };

  struct TActionCounts {
    void Count(TCZActionStatus status);

    int Total{0};
    int Successful{0};
    int Skipped{0};
    int Errors{0};
    int Ignored{0};
  };

  struct TOpenGroup {
    int64_t MessageID;
    TStatusTag Tag;
  };

  struct TBuild {
    String ID;
    TBytes IDBytes{ToValidUtf8(ID)};  // every row binds its build here, so a statement binds it once
    int64_t LogID{0};
    TActionCounts Counts;
    TLogIdCache Rows;
    std::unordered_map<int64_t, std::vector<TOpenGroup>> OpenGroups;  // by row, the innermost last
  };

  /// Rows of action lists and actions that are not written yet, in the order of their ids, with all their columns.
  /// The memory of their texts serves the rows of later batches.
  class TPendingRows {
   public:
    bool IsEmpty() const { return FRows == 0; }
    bool IsFull() const;
    /// Null when the row is written already.
    Sql::TValue* Find(int64_t logID);
    /// Answers the new row's values: NULL in its end time and child errors, and the others, which the caller must set,
    /// each to a value or to NULL.
    Sql::TValue* Add(int64_t logID);
    void Write(Sql::TDatabase& database);
    void Clear() { FRows = 0; }

   private:
    std::vector<Sql::TValue> FValues;  // each row's columns in order, one row after the other
    size_t FRows{0};
    int64_t FFirstID{0};
  };

  /// Messages that are not written yet, in order. The memory of their texts serves later batches.
  class TPendingMessages {
   public:
    size_t Count() const { return FCount; }
    /// Of all their texts, in characters.
    size_t TextLength() const { return FTextLength; }
    void Add(int64_t row, StringView text, TStatusTag tag);
    void Write(Sql::TDatabase& database);
    void Clear() { FCount = FTextLength = 0; }

   private:
    std::vector<Sql::TValue> FValues;  // of the inserts, one message after the other
    size_t FCount{0};
    size_t FTextLength{0};
  };

  /// What waits to be written. A message is written only after its row, so that no message can be left without one.
  struct TBatch {
    /// Forgets all, also when it raises.
    void Write(Sql::TDatabase& database);
    void Clear();

    TPendingRows Rows;
    TPendingMessages Messages;
  };

  /// The database, once the batch that is being written, if any, is.
  Sql::TDatabase& Database();
  /// The database, with a transaction open.
  Sql::TDatabase& Writer();
  void CheckTransaction();
  /// Hands the batch that waits to the writing thread, and starts the next.
  void WriteInBackground();
  /// Answers the values of a new row of the current build, with its id, build and type.
  Sql::TValue* AddRow(TLogType type, TLogKey key, int64_t parent);
  /// The values of the row when it waits and has this type, or of any type; null when it does not wait.
  Sql::TValue* PendingRow(int64_t logID, std::optional<TLogType> type = std::nullopt);

  TBuild InsertBuild(const TLogBuildStart& start);
  TBuild ContinueBuild(StringView buildID);
  void FinishBuild(const std::function<void()>& storeEnd);
  void StoreBuildEnd(const TLogBuildEnd& end, TDateTime rowEndTime, StringView lastError);
  String LastActionErrorText(TLogKey action);

  std::optional<int64_t> FindRow(TLogKey key);
  int64_t ParentRowOf(const TLogActionStart& start);
  void AddMessage(int64_t row, StringView text, TStatusTag tag);

  Sql::TDatabase& FDatabase;
  std::optional<TBuild> FBuild;
  String FServerProjectID;
  TBatch FPending;
  TBatch FWriting;  // the writing thread's, while it runs
  int64_t FNextLogID{0};
  Os::TMilliSeconds FLastCommit{};
  Os::TWorkerThread FWritingThread{"Archive writer"};  // first to go, since it uses the others
};

}  // namespace Norvik::Core
