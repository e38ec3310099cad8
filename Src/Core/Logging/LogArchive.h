#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "Core/Logging/LogItems.h"
#include "Core/Logging/LogRecords.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Sql/DatabaseError.h"

namespace Norvik::Os {
class TLockFile;
}

namespace Norvik::Core {

class TArchiveFile;
struct TExportScope;

enum class TLogAccess { ReadWrite, ReadOnly };
enum class TExistingLog { Keep, Overwrite };

/// The builds of one project, in one file that no other archive can open at the same time. Any thread may call it.
///
/// While it is closed, an operation does nothing and answers 0 or nothing. An operation on one build raises when the
/// history has no such build. A failure of the database is a `Sql::EDatabaseError`.
class TCZLogArchive final : public TWeakReferencedObject {
 public:
  TCZLogArchive();
  ~TCZLogArchive() override;

  /// Where the report of a recovery asks users to send the damaged file. A host may set it before `Open`.
  String SupportEmailAddress{u"support@corzelle.example"};

  // The file.

  /// Opens the file of the sanitised name, which is created or upgraded as needed. A damaged file is set aside, as by
  /// `RecoverFromBrokenLogFile`, and a fresh one opened; any other failure raises with its reason and leaves the file
  /// where it is.
  void Open(StringView fileName, TLogAccess access = TLogAccess::ReadWrite, const TDBProgressCallback& progress = {});
  /// Commits what was recorded. The archive is closed also when that raises.
  void Close();
  /// Goes on in a copy of the file; a failure raises with its reason, and the first file is open again. With the
  /// present name nothing is copied, and the archive is left closed.
  void SaveAs(StringView fileName, TExistingLog existing);
  /// Reports `error` through `ReportGlobalError`. When it says that the file is damaged, the file is renamed, a fresh
  /// one is opened and the answer is true.
  bool RecoverFromBrokenLogFile(const std::exception& error);

  bool GetIsOpen() const { return FIsOpen; }
  /// The name that was last opened, or tried.
  String GetFileName() const;

  /// How many builds keep their rows when a build ends; at least 1.
  int GetMaxEntries() const { return FMaxEntries; }
  void SetMaxEntries(int value);

  /// These two delete rows and messages. A build stays in the history, marked as deleted.
  void Clear();
  void DeleteBuildLog(StringView buildID);
  /// Gives the file's unused space back.
  void PackLogfile(const TDBProgressCallback& progress = {});

  // The history.

  /// The number of builds that are not deleted.
  int GetLogCount();
  std::vector<String> GetBuildHistoryIDs(TDeletedBuilds deleted, TBuildOrder order);
  std::optional<TCZBuildHistoryItem> GetBuildHistoryItemByID(StringView buildID);
  /// When the last build that was started here had a server project id, the latest of that project.
  std::optional<TCZBuildHistoryItem> GetLatestBuildHistoryItem();
  int GetActionCountOfLastGoodBuild();
  TBuildSuccessRatio GetBuildSuccessRatio(TBuildPeriod period = {});
  TStatsList GetBuildHistoryStats(TBuildStatsType type, TBuildResults results = TBuildResults::All,
                                  TBuildPeriod period = {});

  // One build. Items come in the order in which they were recorded.

  TCZLogItemCollection GetLogItems(StringView buildID, int64_t parentLogID, THiddenActions hidden);
  std::optional<TCZLogItem> GetLogEntry(StringView buildID, int64_t logID);
  /// One item for each line. Group markers come as they are stored.
  TCZLogMessagesCollection GetMessagesForLogItem(StringView buildID, int64_t logID);
  TCZLogItemCollection GetLogsForAction(StringView buildID, StringView actionID);
  /// All when `limit` is 0 or less, the last one when it is 1, and else the first `limit`.
  TCZLogItemCollection GetActionsInError(StringView buildID, int limit);
  TCZLogItemCollection GetLastErrorAction(StringView buildID) { return GetActionsInError(buildID, 1); }
  TCZLogItemCollection GetIgnoredActionsInError(StringView buildID);
  /// Searches titles and messages, ignoring case; after "action:" only titles, after "message:" only messages.
  TCZLogItemCollection FindActionsWithDescription(StringView buildID, StringView searchText);

  /// Each answers the name of the file that it wrote.
  std::optional<String> ExportBuildLog(const TLogExport& request);
  std::optional<String> ExportBuildLogTarget(const TLogExport& request, StringView targetID);
  std::optional<String> ExportBuildLogAction(const TLogExport& request, StringView actionID, TChildActions children);

  // Recording. The first failure raises, and the rest of that build is skipped, except for its end. Nothing is
  // recorded outside a build, or into a read-only archive.

  void Receiver_StartBuild(const TLogBuildStart& start);
  void Receiver_EndBuild(const TLogBuildEnd& end);
  void Receiver_TerminateBuildNOW();
  void Receiver_SetLogTitle(StringView title);
  void Receiver_CommitLog();

  void Receiver_StartActionList(TLogKey list, TLogKey parentAction, StringView title, TDateTime time);
  void Receiver_EndActionList(TLogKey list, TDateTime time, bool result);
  void Receiver_LogTargetMessage(TLogKey parent, StringView text, TStatusTag tag);

  void Receiver_StartAction(const TLogActionStart& start);
  void Receiver_EndAction(const TLogActionEnd& end);
  void Receiver_ActionChildrenDone(TLogKey action, TLogKey list, bool hasChildErrors);
  /// A negative instance means every instance.
  void Receiver_SetActionLogTitle(TLogKey action, StringView title);
  void Receiver_LogMessage(TLogKey action, StringView text, TStatusTag tag, TDateTime time);
  void Receiver_StartMessageGroup(TLogKey action, StringView name, TMessageGroupType type, TStatusTag tag);
  void Receiver_EndMessageGroup(TLogKey action, TStatusTag tag);

  /// Returns once no build is running, or the archive is closed.
  void WaitForBuildFinish();

 private:
  // These take the lock.
  template <class Record>
  void Guarded(const Record& record);
  template <class Read>
  auto OpenOnly(const Read& read);
  template <class Read>
  auto OpenOnly(StringView buildID, const Read& read);
  template <class Change>
  void Maintain(const Change& change);

  template <class Finish>
  void FinishBuild(const Finish& finish);
  std::optional<String> Export(const TLogExport& request, const TExportScope& scope);
  /// Is given the lock, and releases it before it reports.
  bool Recover(const std::exception& error, std::unique_lock<std::mutex> lock);

  // These expect it to be held.
  template <class Work>
  void CountingFailure(const Work& work);
  void OpenFile(const String& fileName, const TDBProgressCallback& progress = {});
  void Lock(const String& fileName);
  void CloseDatabase();
  void CloseAndUnlock();
  void CopyAndOpen(const String& source, const String& target, TExistingLog existing);
  void ReplaceDamagedFile(String& report);
  void SetFileName(StringView fileName);

  std::mutex FLock;
  std::condition_variable FBuildFinished;
  std::unique_ptr<Os::TLockFile> FFileLock;
  std::unique_ptr<TArchiveFile> FFile;
  TLogAccess FAccess{TLogAccess::ReadWrite};
  bool FBuildRunning{false};
  bool FRecordingFailed{false};

  // What can be read without waiting for a long operation.
  std::atomic<bool> FIsOpen{false};
  std::atomic<int> FMaxEntries{25};
  mutable std::mutex FTextLock;
  String FFileName;
};

using ICZLogArchive = TCZLogArchive;

/// Lets the service container make archives and build history collections, a new one for each resolve.
void RegisterLogArchiveTypes();

}  // namespace Norvik::Core
