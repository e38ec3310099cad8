#pragma once

#include <unordered_map>

#include "Core/Logging/ArchiveSchema.h"
#include "Core/Logging/LogRecords.h"
#include "Platform/Os/Clock.h"

namespace Norvik::Core {

/// Writes the running build into an archive file. This is the hottest path of a build: writes share a transaction that
/// is committed every two seconds, messages are inserted in batches, and memory does not grow with the build's length.
/// What records a part of a build may be called only while `IsRecording`.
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
  /// The row of the instance of each id that was used last, so a loop does not grow it.
  class TLogIdCache {
   public:
    void Add(TLogKey key, int64_t logID);
    std::optional<int64_t> TestCache(TLogKey key) const;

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
    std::unordered_map<String, TEntry, THash, std::equal_to<>> FCache;
  };

  struct TActionCounts {
    void Count(TCZActionStatus status);

    int Total = 0;
    int Successful = 0;
    int Skipped = 0;
    int Errors = 0;
    int Ignored = 0;
  };

  struct TOpenGroup {
    int64_t MessageID;
    TStatusTag Tag;
  };

  struct TBuild {
    String ID;
    int64_t LogID = 0;
    TActionCounts Counts;
    TLogIdCache Rows;
    std::unordered_map<int64_t, std::vector<TOpenGroup>> OpenGroups;  // by row, the innermost last
  };

  /// The database, with a transaction open.
  Sql::TDatabase& Writer();
  void CheckTransaction();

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
  std::vector<Sql::TValue> FPendingMessages;  // the values of their inserts, one after the other
  Os::TMilliSeconds FLastCommit{};
};

}  // namespace Norvik::Core
